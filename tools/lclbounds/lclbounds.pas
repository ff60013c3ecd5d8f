{ Loads form files with the Lazarus component library (LCL) and prints where its layout puts
  every control, as a reference for our own layout. It needs an X display (a virtual one will
  do): the LCL lays out only controls whose windows exist.

  Usage:  lclbounds [--designing] FILE... [--next FILE...]...

  Each group of files (groups are parted by "--next") is read in order into one form, as the LCL
  reads an inherited form: the first is the base form's file, each next one the file of a form
  that inherits from the one before. --designing reads them as the form designer does.
  Classes the LCL lacks stand in as a plain container (their unknown properties are skipped),
  so that the controls inside them are still laid out.

  For each form prints "form FILE" (its last file), then one line per control, depth first,
  after the form itself:
    PATH CLASS LEFT TOP WIDTH HEIGHT CLIENTWIDTH CLIENTHEIGHT ORIGINX ORIGINY VISIBLE
  PATH is the names from the form down, joined by "."; LEFT..HEIGHT are the bounds in the
  parent's client area; ORIGINX/Y is the top-left corner of the control's client area relative
  to the form's client area (for the form itself 0 0); VISIBLE is the control's Visible, 0 or 1. A stand-in's CLASS is its file's class
  followed by "?". A form whose file does not load prints "error FILE: MESSAGE" instead, and
  the exit status is 1. With LCLBOUNDS_HOLD=SECONDS in the environment each form stays shown
  that long after its lines, for a picture of the screen to be taken; with LCLBOUNDS_READ=1 the
  lines are printed once more before the form is shown, as reading left it; with
  LCLBOUNDS_SCALED=1 a form whose DesignTimePPI is not the screen's is scaled to it at load. }
program lclbounds;
{$mode objfpc}{$H+}
uses
  Interfaces, Classes, SysUtils, StrUtils, TypInfo, LResources, Forms, Controls, Graphics, StdCtrls,
  ExtCtrls, ComCtrls, Buttons, Grids, DBGrids, DBCtrls, Spin, EditBtn, Menus, ButtonPanel,
  CheckLst, MaskEdit, ValEdit, Calendar, ActnList, Dialogs, ExtDlgs, Arrow, ColorBox,
  ShellCtrls, FileCtrl, PairSplitter, DB, BufDataset, MemDS, ImgList;

type
  { What stands in for a class the LCL lacks. }
  TStandIn = class(TCustomControl)
  public
    FileClass: string;
    constructor Create(AOwner: TComponent); override;
  published
    { What places a control, which any real class publishes. }
    property Align;
    property Anchors;
    property BorderSpacing;
    property Constraints;
    property Visible;
  end;

  { Datasets and fields of classes the LCL lacks, so that references to them find a dataset
    or a field. }
  TStandInDataSet = class(TBufDataset)
  end;

  TStandInField = class(TStringField)
  end;

  TLoader = class
  public
    procedure FindClass(Reader: TReader; const AClassName: string;
      var ComponentClass: TComponentClass);
    procedure PropertyNotFound(Reader: TReader; Instance: TPersistent;
      var PropName: string; IsPath: Boolean; var Handled, Skip: Boolean);
    procedure ReaderError(Reader: TReader; const Message: string; var Handled: Boolean);
    procedure FindMethod(Reader: TReader; const AMethodName: string; var Address: Pointer;
      var Error: Boolean);
    procedure CreateComponent(Reader: TReader; ComponentClass: TComponentClass;
      var Component: TComponent);
  end;

  TDesignCracker = class(TComponent);

var
  LastClassName: string;

constructor TStandIn.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  ControlStyle := ControlStyle + [csAcceptsControls];
  FileClass := LastClassName;
end;

procedure TLoader.FindClass(Reader: TReader; const AClassName: string;
  var ComponentClass: TComponentClass);
begin
  LastClassName := AClassName;
  if ComponentClass = nil then
    ComponentClass := TComponentClass(Classes.GetClass(AClassName));
  if ComponentClass <> nil then
    Exit;
  if EndsText('Field', AClassName) then
    ComponentClass := TStandInField
  else if EndsText('Query', AClassName) or EndsText('Table', AClassName) or
    EndsText('DataSet', AClassName) or EndsText('StoredProc', AClassName) then
    ComponentClass := TStandInDataSet
  else
    ComponentClass := TStandIn;
end;

procedure TLoader.PropertyNotFound(Reader: TReader; Instance: TPersistent;
  var PropName: string; IsPath: Boolean; var Handled, Skip: Boolean);
begin
  Skip := True;
  Handled := True;
end;

procedure TLoader.ReaderError(Reader: TReader; const Message: string; var Handled: Boolean);
begin
  Handled := True;
end;

procedure TLoader.FindMethod(Reader: TReader; const AMethodName: string; var Address: Pointer;
  var Error: Boolean);
begin
  { No handler is ever set: none exists to run. }
  Address := nil;
  Error := False;
end;

procedure TLoader.CreateComponent(Reader: TReader; ComponentClass: TComponentClass;
  var Component: TComponent);
begin
end;

procedure RegisterLibrary;
begin
  RegisterClasses([TLabel, TButton, TEdit, TMemo, TCheckBox, TRadioButton, TListBox,
    TComboBox, TScrollBar, TGroupBox, TRadioGroup, TCheckGroup, TPanel, TImage, TShape,
    TBevel, TSplitter, TPaintBox, TNotebook, TPage, TTimer, TIdleTimer, TFlowPanel,
    TControlBar, TLabeledEdit, TBoundLabel, TStaticText, TToggleBox, TTrackBar, TProgressBar,
    TPageControl, TTabSheet, TTabControl, TStatusBar, TToolBar, TToolButton, TTreeView,
    TListView, TUpDown, THeaderControl, TCoolBar, TSpeedButton, TBitBtn, TStringGrid,
    TDrawGrid, TDBGrid, TDBEdit, TDBText, TDBMemo, TDBCheckBox, TDBComboBox, TDBListBox,
    TDBLookupComboBox, TDBLookupListBox, TDBRadioGroup, TDBImage, TDBNavigator, TSpinEdit,
    TFloatSpinEdit, TDateEdit, TTimeEdit, TFileNameEdit, TDirectoryEdit, TEditButton,
    TCalcEdit, TMainMenu, TPopupMenu, TMenuItem, TButtonPanel, TCheckListBox, TMaskEdit,
    TValueListEditor, TCalendar, TActionList, TAction, TOpenDialog, TSaveDialog,
    TSelectDirectoryDialog, TColorDialog, TFontDialog, TFindDialog, TReplaceDialog,
    TOpenPictureDialog, TSavePictureDialog, TCalculatorDialog,
    TArrow, TColorBox, TColorListBox, TShellTreeView, TShellListView, TFilterComboBox,
    TPairSplitter, TPairSplitterSide, TDataSource, TBufDataset, TMemDataset, TImageList,
    TScrollBox, TDBCalendar, TApplicationProperties]);
end;

function PathOf(C: TComponent; Root: TComponent): string;
begin
  Result := C.Name;
  if (C is TControl) and (TControl(C).Parent <> nil) and (TControl(C).Parent <> Root) then
    Result := PathOf(TControl(C).Parent, Root) + '.' + Result;
end;

{ The top-left corner of the control's client area in the form's, from the library's bounds and
  client sizes: the frame is as wide on the left as on the right, and the bottom's as the
  sides', the rest lies on top (a caption, tabs). Not through the system's screen positions: a
  page whose tab is hidden is never shown, and the system's place of its window means nothing. }
function OriginOf(C: TControl; Form: TCustomForm): TPoint;
var
  Side: Integer;
begin
  if C = Form then
    Exit(Point(0, 0));
  Result := OriginOf(C.Parent, Form);
  Inc(Result.X, C.Left);
  Inc(Result.Y, C.Top);
  if C is TWinControl then
  begin
    Side := (C.Width - C.ClientWidth) div 2;
    Inc(Result.X, Side);
    Inc(Result.Y, C.Height - C.ClientHeight - Side);
  end;
end;

procedure PrintControl(C: TControl; Form: TCustomForm);
var
  Origin, FormOrigin: TPoint;
  Cls: string;
  I, J: Integer;
begin
  FormOrigin := Point(0, 0);
  Origin := OriginOf(C, Form);
  if C is TStandIn then
    Cls := TStandIn(C).FileClass + '?'
  else
    Cls := C.ClassName;
  { A control without a name is a part of another one (a date edit's button), not in the file. }
  if (C.Name = '') and (C <> Form) then
    Exit;
  if C = Form then
    Writeln(C.Name, ' ', Cls, ' ', C.Left, ' ', C.Top, ' ', C.Width, ' ', C.Height, ' ',
      C.ClientWidth, ' ', C.ClientHeight, ' 0 0 ', Ord(C.Visible))
  else
    Writeln(PathOf(C, Form), ' ', Cls, ' ', C.Left, ' ', C.Top, ' ', C.Width, ' ', C.Height,
      ' ', C.ClientWidth, ' ', C.ClientHeight, ' ', Origin.X - FormOrigin.X, ' ',
      Origin.Y - FormOrigin.Y, ' ', Ord(C.Visible));
  if C is TPageControl then
    { A page is laid out while it is shown: each in turn. }
    for I := 0 to TPageControl(C).PageCount - 1 do
    begin
      TPageControl(C).ActivePageIndex := I;
      for J := 1 to 3 do
        Application.ProcessMessages;
      PrintControl(TPageControl(C).Pages[I], Form);
    end
  else if C is TWinControl then
    for I := 0 to TWinControl(C).ControlCount - 1 do
      PrintControl(TWinControl(C).Controls[I], Form);
end;

procedure ReadInto(Form: TForm; const FileName: string; Loader: TLoader);
var
  Text, Binary: TMemoryStream;
  Reader: TReader;
begin
  Text := TMemoryStream.Create;
  Binary := TMemoryStream.Create;
  try
    Text.LoadFromFile(FileName);
    Text.Position := 0;
    LRSObjectTextToBinary(Text, Binary);
    Binary.Position := 0;
    Reader := TReader.Create(Binary, 4096);
    try
      Reader.OnFindComponentClass := @Loader.FindClass;
      Reader.OnPropertyNotFound := @Loader.PropertyNotFound;
      Reader.OnError := @Loader.ReaderError;
      Reader.OnFindMethod := @Loader.FindMethod;
      Reader.ReadRootComponent(Form);
    finally
      Reader.Free;
    end;
  finally
    Text.Free;
    Binary.Free;
  end;
end;

{ The form designer shows every control, also one whose Visible is False; so must the
  reference, as the library places only the controls it shows. }
procedure ShowAll(C: TControl);
var
  I: Integer;
begin
  C.Visible := True;
  if C is TWinControl then
    for I := 0 to TWinControl(C).ControlCount - 1 do
      ShowAll(TWinControl(C).Controls[I]);
end;

{ Reads one form from Files (base first) and prints it; false when a file does not load. }
function ShowForm(Files: TStrings; Designing, ReadBounds: Boolean; Loader: TLoader): Boolean;
var
  Form: TForm;
  I: Integer;
begin
  Result := True;
  Form := TForm.CreateNew(nil);
  try
    if Designing then
      TDesignCracker(Form).SetDesigning(True);
    try
      for I := 0 to Files.Count - 1 do
        ReadInto(Form, Files[I], Loader);
    except
      on E: Exception do
      begin
        Writeln('error ', Files[Files.Count - 1], ': ', E.Message);
        Exit(False);
      end;
    end;
    Writeln('form ', Files[Files.Count - 1]);
    if ReadBounds then
      PrintControl(Form, Form);
    if Designing then
      for I := 0 to Form.ControlCount - 1 do
        ShowAll(Form.Controls[I]);
    Form.Show;
    for I := 1 to 5 do
      Application.ProcessMessages;
    PrintControl(Form, Form);
    Flush(Output);
    { Kept on the screen a while for a picture of it to be taken. }
    for I := 1 to 10 * StrToIntDef(GetEnvironmentVariable('LCLBOUNDS_HOLD'), 0) do
    begin
      Application.ProcessMessages;
      Sleep(100);
    end;
  finally
    Form.Free;
  end;
end;

var
  Loader: TLoader;
  Files: TStringList;
  I: Integer;
  Designing, ReadBounds, Failed: Boolean;
begin
  ReadBounds := GetEnvironmentVariable('LCLBOUNDS_READ') <> '';
  { A program that asks for the library's scaling (the project option "Use LCL scaling"), as the
    Lazarus IDE itself does: a form designed at another pixel density is scaled to the screen's. }
  Application.Scaled := GetEnvironmentVariable('LCLBOUNDS_SCALED') <> '';
  Application.Initialize;
  RegisterLibrary;
  Designing := False;
  Failed := False;
  Loader := TLoader.Create;
  Files := TStringList.Create;
  try
    for I := 1 to ParamCount do
      if (I = 1) and (ParamStr(I) = '--designing') then
        Designing := True
      else if ParamStr(I) = '--next' then
      begin
        if (Files.Count > 0) and not ShowForm(Files, Designing, ReadBounds, Loader) then
          Failed := True;
        Files.Clear;
      end
      else
        Files.Add(ParamStr(I));
    if (Files.Count > 0) and not ShowForm(Files, Designing, ReadBounds, Loader) then
      Failed := True;
  finally
    Files.Free;
    Loader.Free;
  end;
  if Failed then
    Halt(1);
end.
