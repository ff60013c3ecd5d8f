unit ShopData;

interface

uses
  SysUtils, Classes, Db, DBTables, SQLDB, SQLite3Conn;

type
  TdmShop = class(TDataModule)
    tblCustomers: TTable;
    tblCustomersCustNo: TIntegerField;
    tblCustomersCompany: TStringField;
    tblCustomersAddr1: TStringField;
    tblCustomersAddr2: TStringField;
    tblCustomersCity: TStringField;
    tblCustomersCountry: TStringField;
    tblCustomersPhone: TStringField;
    tblCustomersLastInvoiceDate: TDateTimeField;
    tblCustomersTaxRate: TFloatField;
    tblCustomersActive: TBooleanField;
    tblCustomersNotes: TMemoField;
    tblCustomersPicture: TGraphicField;
    tblOrders: TTable;
    tblOrdersOrderNo: TAutoIncField;
    tblOrdersCustNo: TIntegerField;
    tblOrdersSaleDate: TDateField;
    tblOrdersShipVia: TStringField;
    tblOrdersItems: TSmallintField;
    tblOrdersFreight: TBCDField;
    tblOrdersAmountPaid: TCurrencyField;
    tblOrdersCustomer: TStringField;
    tblOrdersBillTo: TIntegerField;
    dsCustomers: TDataSource;
    dsOrders: TDataSource;
    dbShop: TDatabase;
    tblClients: TTable;
    conShop: TSQLite3Connection;
    trShop: TSQLTransaction;
    qrySales: TSQLQuery;
    dsSales: TDataSource;
  private
    { Private declarations }
  public
    { Public declarations }
  end;

var
  dmShop: TdmShop;

implementation

{$R *.DFM}

end.
