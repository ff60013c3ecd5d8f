{ Free Pascal's own conversions of a form file, timed by the form-file benchmark as the
  reference it is compared with.

  Usage:  fpc_text2bin text2bin TEXTFILE BINFILE [TEXTFILE BINFILE]...
          fpc_text2bin bin2text BINFILE TEXTFILE [BINFILE TEXTFILE]...

  text2bin reads form text and writes the binary stream format (ObjectTextToBinary);
  bin2text writes it back as text (ObjectBinaryToText). Prints the size written, a line per
  file. Many files in one run, as a project's forms are read, start the process once. }
program fpc_text2bin;
{$mode objfpc}{$H+}
uses Classes, SysUtils;

var
  Src, Dst: TMemoryStream;
  I: Integer;
begin
  if (ParamCount < 3) or (ParamCount mod 2 <> 1) then
  begin
    WriteLn(StdErr, 'usage: fpc_text2bin text2bin|bin2text INFILE OUTFILE [INFILE OUTFILE]...');
    Halt(2);
  end;
  I := 2;
  while I < ParamCount do
  begin
    Src := TMemoryStream.Create;
    Dst := TMemoryStream.Create;
    try
      Src.LoadFromFile(ParamStr(I));
      Src.Position := 0;
      if ParamStr(1) = 'text2bin' then
        ObjectTextToBinary(Src, Dst)
      else
        ObjectBinaryToText(Src, Dst);
      Dst.SaveToFile(ParamStr(I + 1));
      WriteLn(Dst.Size);
    finally
      Src.Free;
      Dst.Free;
    end;
    Inc(I, 2);
  end;
end.
