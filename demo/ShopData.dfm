object dmShop: TdmShop
  object tblCustomers: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'customer.db'
    object tblCustomersCustNo: TIntegerField
      DisplayLabel = 'Number'
      FieldName = 'CustNo'
    end
    object tblCustomersCompany: TStringField
      FieldName = 'Company'
      Size = 30
    end
    object tblCustomersAddr1: TStringField
      DisplayLabel = 'Address'
      FieldName = 'Addr1'
      Size = 30
    end
    object tblCustomersAddr2: TStringField
      DisplayLabel = 'Address 2'
      FieldName = 'Addr2'
      Size = 30
    end
    object tblCustomersCity: TStringField
      FieldName = 'City'
      Size = 15
    end
    object tblCustomersCountry: TStringField
      FieldName = 'Country'
    end
    object tblCustomersPhone: TStringField
      FieldName = 'Phone'
      Size = 15
    end
    object tblCustomersLastInvoiceDate: TDateTimeField
      DisplayLabel = 'Last invoice'
      FieldName = 'LastInvoiceDate'
    end
    object tblCustomersTaxRate: TFloatField
      DisplayLabel = 'Tax rate'
      FieldName = 'TaxRate'
    end
    object tblCustomersActive: TBooleanField
      FieldName = 'Active'
    end
    object tblCustomersNotes: TMemoField
      FieldName = 'Notes'
      Size = 1
    end
    object tblCustomersPicture: TGraphicField
      FieldName = 'Picture'
      Size = 1
    end
  end
  object tblOrders: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'orders.db'
    object tblOrdersOrderNo: TAutoIncField
      DisplayLabel = 'Order'
      FieldName = 'OrderNo'
    end
    object tblOrdersCustNo: TIntegerField
      DisplayLabel = 'Customer number'
      FieldName = 'CustNo'
    end
    object tblOrdersSaleDate: TDateField
      DisplayLabel = 'Sale date'
      FieldName = 'SaleDate'
    end
    object tblOrdersShipVia: TStringField
      DisplayLabel = 'Ship via'
      FieldName = 'ShipVia'
      Size = 7
    end
    object tblOrdersItems: TSmallintField
      FieldName = 'Items'
    end
    object tblOrdersFreight: TBCDField
      FieldName = 'Freight'
      Size = 2
      Precision = 10
    end
    object tblOrdersAmountPaid: TCurrencyField
      DisplayLabel = 'Amount paid'
      FieldName = 'AmountPaid'
    end
    object tblOrdersCustomer: TStringField
      FieldKind = fkLookup
      FieldName = 'Customer'
      LookupDataSet = tblCustomers
      LookupKeyFields = 'CustNo'
      LookupResultField = 'Company'
      KeyFields = 'CustNo'
      Size = 30
    end
    object tblOrdersBillTo: TIntegerField
      DisplayLabel = 'Bill to'
      FieldName = 'BillTo'
      LookupDataSet = tblCustomers
      LookupKeyFields = 'CustNo'
      LookupResultField = 'Company'
    end
  end
  object dsCustomers: TDataSource
    DataSet = tblCustomers
  end
  object dsOrders: TDataSource
    DataSet = tblOrders
  end
  object dbShop: TDatabase
    Params.Strings = (
      'DATABASE=shop.sqlite')
    DatabaseName = 'SHOPDB'
    DriverName = 'SQLITE'
  end
  object tblClients: TTable
    Active = True
    DatabaseName = 'SHOPDB'
    TableName = 'customers'
  end
  object conShop: TSQLite3Connection
    DatabaseName = 'shop.sqlite'
    Transaction = trShop
  end
  object trShop: TSQLTransaction
    DataBase = conShop
  end
  object qrySales: TSQLQuery
    Active = True
    Database = conShop
    Transaction = trShop
    SQL.Strings = (
      'select OrderNo, CustNo, SaleDate, ShipVia, Total'
      'from orders')
  end
  object dsSales: TDataSource
    DataSet = qrySales
  end
end
