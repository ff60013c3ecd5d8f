// The stand-in IDE.
