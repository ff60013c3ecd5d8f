object frmMain: TfrmMain
  Left = 420
  Top = 130
  Width = 580
  Height = 440
  Caption = 'Orders'
  ClientHeight = 413
  ClientWidth = 572
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object pnlOrder: TPanel
    Left = 8
    Top = 8
    Width = 300
    Height = 260
    TabOrder = 0
  end
  object bxCustomer: TGroupBox
    Left = 316
    Top = 8
    Width = 240
    Height = 260
    Caption = 'Customer'
    TabOrder = 1
  end
  object edSearch: TEdit
    Left = 8
    Top = 280
    Width = 121
    Height = 21
    TabOrder = 2
  end
end
