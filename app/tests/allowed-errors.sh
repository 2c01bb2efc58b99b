#!/usr/bin/env bash
# Runs a command, passing its output through, then checks each error line it
# printed against the lines allowed by name: the language manager's two and the
# customer spawner's make-up of two customers (after the tutorial, or when the
# mall stands empty), logged at error level by design, and the lines of panels whose templates have not
# landed. A panel's lines leave this list when its template lands.
# Usage: allowed-errors.sh COMMAND [ARG...]
set -u
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
bad=0
while IFS= read -r line; do
  case "$line" in
    "[Error] 当前语言:"* | "[Error] 加载多语言成功" | "[Error] 补充两个顾客") ;;
    # The header panel.
    "[Error] 加载 headpanel.ab 出错！" | "[Error] 加载:headpanel:headpanel错误！！" | "[Error] 加载:headpanel失败!" | \
      "[Error] 加载HeadPanel失败！") ;;
    "[Error]"*)
      echo "FAIL: an error line not allowed: $line"
      bad=1
      ;;
  esac
done <<<"$out"
if [ "$rc" -ne 0 ]; then
  echo "FAIL: the command exited $rc"
  exit 1
fi
[ "$bad" -eq 0 ] || exit 1
echo "ok: only the allowed error lines"
