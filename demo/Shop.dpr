program Shop;

uses
  Forms,
  Main in 'Main.pas' {frmMain},
  ShopData in 'ShopData.pas' {dmShop: TDataModule};

{$R *.RES}

begin
  Application.Initialize;
  Application.CreateForm(TfrmMain, frmMain);
  Application.CreateForm(TdmShop, dmShop);
  Application.Run;
end.
