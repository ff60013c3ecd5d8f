{ Free Pascal's own conversions of a form file, timed by the form-file benchmark as the
  reference it is compared with.

  Usage:  fpc_text2bin text2bin TEXTFILE BINFILE
          fpc_text2bin bin2text BINFILE TEXTFILE

  text2bin reads form text and writes the binary stream format (ObjectTextToBinary);
  bin2text writes it back as text (ObjectBinaryToText). Prints the size written. }
program fpc_text2bin;
{$mode objfpc}{$H+}
uses Classes, SysUtils;

var
  Src, Dst: TMemoryStream;
begin
  if ParamCount <> 3 then
  begin
    WriteLn(StdErr, 'usage: fpc_text2bin text2bin|bin2text INFILE OUTFILE');
    Halt(2);
  end;
  Src := TMemoryStream.Create;
  Dst := TMemoryStream.Create;
  try
    Src.LoadFromFile(ParamStr(2));
    Src.Position := 0;
    if ParamStr(1) = 'text2bin' then
      ObjectTextToBinary(Src, Dst)
    else
      ObjectBinaryToText(Src, Dst);
    Dst.SaveToFile(ParamStr(3));
    WriteLn(Dst.Size);
  finally
    Src.Free;
    Dst.Free;
  end;
end.
