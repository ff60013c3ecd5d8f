object dmData: TdmData
  OldCreateOrder = False
  object lblCustNo: TLabel
    Left = 8
    Top = 12
    Caption = 'Cust No'
    FocusControl = dbeCustNo
  end
  object dbeCustNo: TDBEdit
    Left = 8
    Top = 28
    Width = 121
    Height = 21
    DataField = 'CustNo'
    DataSource = dmData.dsCustomer
    Anchors = [akLeft, akTop, akRight]
    TabOrder = 0
  end
  object mmoNotes: TDBMemo
    Hint = 
      'The customer'#39's notes: what was agreed, when, and by whom '#8212' kept ' +
      'for the sales team.'
    Lines.Strings = (
      'First line'
      ''
      
        'Tab'#9'here, then a long line that goes on past the sixty-four char' +
        'acter mark'
      #201't'#233' '#55357#56832)
    Font.Height = -11
    Ratio = 0.75
    Amount = 1234.5c
    Empty = ()
    NoAnchors = []
    Columns = <
      item
        FieldName = 'NAME'
        Title.Caption = 'Name'
        Width = 120
      end
      item
      end>
    Panels = <>
    Glyph.Data = {
      FFFEFDFCFBFAF9F8F7F6F5F4F3F2F1F0EFEEEDECEBEAE9E8E7E6E5E4E3E2E1E0
      DFDEDDDCDBDAD9D8D7D6D5D4D3D2D1D0CFCECDCCCBCAC9C8C7C6C5C4C3C2C1C0
      BFBEBDBCBBBA}
    inherited pnlInner: TPanel [2]
      object TTimer
      end
    end
  end
end
