#!/bin/sh
# pkg-config as on a machine without the database and workbook packages, whose
# xlsxwriter needs a minizip that is not there (as on Debian 13).
for a in "$@"; do
  case "$a" in
    xlsxwriter*)
      echo "Package 'minizip', required by 'xlsxwriter', not found" >&2
      exit 1 ;;
    odbc* | libmdb* | libzip* | sqlite3*) exit 1 ;;
  esac
done
exec pkg-config "$@"
