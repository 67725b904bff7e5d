// Puts a source in extra/, which no layer rule covers, so layercheck reports that folder.
int Thing() { return 0; }
