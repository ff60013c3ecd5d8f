{ Checks form files with Free Pascal's own reader: each file's text is converted to the binary
  stream format (ObjectTextToBinary), back to text (ObjectBinaryToText), and that text is read
  once more, so a file passes only when the reader accepts both what we wrote and what it
  writes itself.

  A binary form file (the component stream that begins TPF0, or a resource file holding one) is
  converted to text (ObjectBinaryToText) and that text is read back (ObjectTextToBinary).

  Usage:  dfmcheck [--print] FILE...
          dfmcheck --to-binary TEXTFILE BINFILE

  Prints "ok FILE" or "error FILE: MESSAGE" for each file and exits with 1 when any failed
  (2 for bad usage). With --print, each accepted file's text as Free Pascal writes it back
  follows its "ok" line, between a "--- begin" and a "--- end" line. --to-binary writes the
  binary stream of a text form file, as Free Pascal converts it. }
program dfmcheck;
{$mode objfpc}{$H+}
uses Classes, SysUtils;

{ The text Free Pascal writes back for the form text in Source; raises on a file it rejects. }
function Normalised(Source: TStream): string;
var
  Binary, Text, Again: TMemoryStream;
begin
  Binary := TMemoryStream.Create;
  Text := TMemoryStream.Create;
  Again := TMemoryStream.Create;
  try
    ObjectTextToBinary(Source, Binary);
    Binary.Position := 0;
    ObjectBinaryToText(Binary, Text);
    { Reading its own output again catches text the writer produces but the reader refuses. }
    Text.Position := 0;
    ObjectTextToBinary(Text, Again);
    SetLength(Result, Text.Size);
    if Text.Size > 0 then
      Move(Text.Memory^, Result[1], Text.Size);
  finally
    Binary.Free;
    Text.Free;
    Again.Free;
  end;
end;

{ The text Free Pascal writes for a binary stream at Source's position; raises on a stream it
  rejects, or whose text it does not read back. }
function BinaryNormalised(Source: TStream): string;
var
  Text, Again: TMemoryStream;
begin
  Text := TMemoryStream.Create;
  Again := TMemoryStream.Create;
  try
    ObjectBinaryToText(Source, Text);
    Text.Position := 0;
    ObjectTextToBinary(Text, Again);
    SetLength(Result, Text.Size);
    if Text.Size > 0 then
      Move(Text.Memory^, Result[1], Text.Size);
  finally
    Text.Free;
    Again.Free;
  end;
end;

{ Whether the stream starts as a binary form file does. }
function IsBinary(Source: TMemoryStream): Boolean;
var
  P: PChar;
begin
  P := PChar(Source.Memory);
  Result := (Source.Size >= 4) and (((P[0] = 'T') and (P[1] = 'P') and (P[2] = 'F') and
    (P[3] = '0')) or ((P[0] = #$FF) and (P[1] = #$0A) and (P[2] = #0)));
end;

{ Checks one file and reports it; false when it failed. }
function CheckFile(const FileName: string; Print: Boolean): Boolean;
var
  Source: TMemoryStream;
  Text: string;
begin
  Result := False;
  Source := TMemoryStream.Create;
  try
    try
      Source.LoadFromFile(FileName);
      Source.Position := 0;
      if IsBinary(Source) then
      begin
        if PChar(Source.Memory)[0] = #$FF then
          Source.ReadResHeader;
        Text := BinaryNormalised(Source);
      end
      else
        Text := Normalised(Source);
      WriteLn('ok ', FileName);
      if Print then
      begin
        WriteLn('--- begin');
        Write(Text);
        if (Length(Text) > 0) and (Text[Length(Text)] <> #10) then
          WriteLn;
        WriteLn('--- end');
      end;
      Result := True;
    except
      on E: Exception do
        WriteLn('error ', FileName, ': ', E.Message);
    end;
  finally
    Source.Free;
  end;
end;

{ Writes the binary stream of a text form file. }
procedure ToBinary(const TextFile, BinFile: string);
var
  Source, Binary: TMemoryStream;
begin
  Source := TMemoryStream.Create;
  Binary := TMemoryStream.Create;
  try
    Source.LoadFromFile(TextFile);
    Source.Position := 0;
    ObjectTextToBinary(Source, Binary);
    Binary.SaveToFile(BinFile);
  finally
    Source.Free;
    Binary.Free;
  end;
end;

var
  I, Files: Integer;
  Print, Failed: Boolean;
begin
  if (ParamCount >= 1) and (ParamStr(1) = '--to-binary') then
  begin
    if ParamCount <> 3 then
    begin
      WriteLn(StdErr, 'usage: dfmcheck --to-binary TEXTFILE BINFILE');
      Halt(2);
    end;
    try
      ToBinary(ParamStr(2), ParamStr(3));
    except
      on E: Exception do
      begin
        WriteLn('error ', ParamStr(2), ': ', E.Message);
        Halt(1);
      end;
    end;
    Halt(0);
  end;
  Print := False;
  Failed := False;
  Files := 0;
  for I := 1 to ParamCount do
    if ParamStr(I) = '--print' then
      Print := True
    else
      Inc(Files);
  if Files = 0 then
  begin
    WriteLn(StdErr, 'usage: dfmcheck [--print] FILE... | --to-binary TEXTFILE BINFILE');
    Halt(2);
  end;
  for I := 1 to ParamCount do
    if ParamStr(I) <> '--print' then
      if not CheckFile(ParamStr(I), Print) then
        Failed := True;
  if Failed then
    Halt(1);
end.
