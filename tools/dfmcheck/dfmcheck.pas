{ Checks form files with Free Pascal's own reader: each file's text is converted to the binary
  stream format (ObjectTextToBinary), back to text (ObjectBinaryToText), and that text is read
  once more, so a file passes only when the reader accepts both what we wrote and what it
  writes itself.

  Usage:  dfmcheck [--print] FILE...

  Prints "ok FILE" or "error FILE: MESSAGE" for each file and exits with 1 when any failed
  (2 for bad usage). With --print, each accepted file's text as Free Pascal writes it back
  follows its "ok" line, between a "--- begin" and a "--- end" line. }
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

var
  I, Files: Integer;
  Print, Failed: Boolean;
begin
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
    WriteLn(StdErr, 'usage: dfmcheck [--print] FILE...');
    Halt(2);
  end;
  for I := 1 to ParamCount do
    if ParamStr(I) <> '--print' then
      if not CheckFile(ParamStr(I), Print) then
        Failed := True;
  if Failed then
    Halt(1);
end.
