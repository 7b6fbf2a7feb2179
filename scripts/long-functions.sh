#!/bin/sh
# Lists the functions longer than LIMIT lines (60 by default) in the given folders, longest
# first, from universal-ctags' start and end lines; lambdas count as part of their function.
# Example: scripts/long-functions.sh src tools (needs Debian's universal-ctags).
limit=${LIMIT:-60}
ctags -R --languages=C++ --c++-kinds=f --fields=+ne --extras=-F -o - "$@" 2>/dev/null |
awk -F'\t' -v limit="$limit" '
{
  name=$1; file=$2; line=""; end="";
  for (i=4;i<=NF;i++) { if ($i ~ /^line:/) line=substr($i,6); if ($i ~ /^end:/) end=substr($i,5); }
  if (name ~ /^__anon/ || line=="" || end=="") next;
  n=end-line+1;
  if (n>limit) printf "%4d %s:%s %s\n", n, file, line, name;
}' | sort -rn
