object frmOrders: TfrmOrders
  Left = 192
  Top = 107
  Width = 400
  Height = 300
  Caption = 'Orders'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object lblName: TLabel
    Left = 8
    Top = 12
    Width = 31
    Height = 13
    Caption = 'Name:'
    FocusControl = edName
  end
  object pnlTop: TPanel
    Left = 0
    Top = 40
    Width = 392
    Height = 120
    Align = alTop
    TabOrder = 0
    ZvUnknown.Setting = <
      item
        Value = 1
      end>
    object edName: TEdit
      Left = 8
      Top = 8
      Width = 121
      Height = 21
      TabOrder = 0
      Text = 'edName'
      OnChange = edNameChange
    end
    object grdLines: TZvGrid
      Left = 8
      Top = 40
      Options = [zgEditing]
      object lblInGrid: TLabel
        Caption = 'inside'
      end
    end
    object dbeCustNo: TDBEdit
      Left = 140
      Top = 8
      Width = 121
      Height = 21
      DataField = 'CustNo'
      DataSource = dsOrders
      TabOrder = 2
    end
    object lblCustNo: TLabel
      Left = 0
      Top = 0
      Width = 105
      Height = 13
      Caption = 'Cust No (it'#39's a '#8805' code)'
      FocusControl = dbeCustNo
    end
  end
  object memNotes: TMemo
    Left = 8
    Top = 170
    Width = 185
    Height = 89
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Courier New'
    Font.Style = []
    Lines.Strings = (
      'one'
      'two')
    ParentFont = False
    TabOrder = 1
  end
  object dsOrders: TDataSource
    DataSet = tblOrders
    Left = 24
    Top = 200
  end
  object tblOrders: TTable
    TableName = 'orders.db'
    Left = 56
    Top = 200
    object tblOrdersOrderNo: TIntegerField
      FieldName = 'OrderNo'
    end
    object tblOrdersCustNo: TStringField
      FieldName = 'CustNo'
      Size = 8
    end
    object tblOrdersCompany: TStringField
      FieldName = 'Company'
      Size = 30
    end
  end
  object dsCustomers: TDataSource
    DataSet = tblOrders
    Left = 88
    Top = 200
  end
end
