#!/bin/sh
# pkg-config as on a machine without the database and workbook packages.
for a in "$@"; do
  case "$a" in
    odbc* | libmdb* | xlsxwriter* | libzip* | sqlite3*) exit 1 ;;
  esac
done
exec pkg-config "$@"
