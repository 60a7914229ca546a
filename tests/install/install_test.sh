#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: the program, which
# starts from there; its guide beside it; a valid desktop entry; its icons; the AppStream
# metainfo, the manual pages, the changelog and the copyright.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/halvora" ] || fail "bin/halvora is missing or not executable"
for page in index menus decroissance datations isochrones tableau modeles concordia graphique \
    exercices; do
  [ -s "$prefix/share/halvora/html/$page.htm" ] || fail "share/halvora/html/$page.htm missing"
done
[ -s "$prefix/share/halvora/html/style.css" ] || fail "the guide's style sheet is missing"
# Every picture and page a page links to is installed with it.
for page in "$prefix"/share/halvora/html/*.htm; do
  for target in $(grep -o '\(src\|href\)="[^"#:]*' "$page" | sed 's/^[a-z]*="//'); do
    [ -e "$(dirname "$page")/$target" ] || fail "$(basename "$page") links to missing $target"
  done
done

entry="$prefix/share/applications/halvora.desktop"
[ -s "$entry" ] || fail "the desktop entry is missing"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx 'Exec=halvora' "$entry" || fail "the entry does not start halvora"
grep -qx 'Icon=halvora' "$entry" || fail "the entry names no icon"
# One main category, so that the program appears once in a menu.
grep -qx 'Categories=Education;Geology;Physics;' "$entry" || fail "the entry's categories"
grep -q '^Comment\[fr\]=' "$entry" || fail "the entry has no French comment"
[ -s "$prefix/share/icons/hicolor/scalable/apps/halvora.svg" ] || fail "scalable icon missing"
for size in 48 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/halvora.png" ] || fail "${size} px icon"
done

# What software centres read, valid; the manual pages, English and French, compressed.
metainfo="$prefix/share/metainfo/org.halvora.halvora.metainfo.xml"
[ -s "$metainfo" ] || fail "the AppStream metainfo is missing"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "the AppStream metainfo is not valid"
grep -q '<launchable type="desktop-id">halvora.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not name the desktop entry"
for page in man/man1/halvora.1.gz man/fr/man1/halvora.1.gz; do
  [ -s "$prefix/share/$page" ] || fail "share/$page is missing"
  zcat "$prefix/share/$page" | grep -q '^\.TH HALVORA 1 ' || fail "share/$page is no manual page"
done
zcat "$prefix/share/man/fr/man1/halvora.1.gz" | grep -q '^\.SH NOM' || fail "the French page"

# The package's history, compressed, and its copyright in the machine-readable format.
doc="$prefix/share/doc/halvora"
zcat "$doc/changelog.gz" | head -1 | grep -q '^halvora (' || fail "the changelog is missing"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/' ||
  fail "the copyright file is missing"

# The installed program starts and keeps running until stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/halvora" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed program stopped with status $status"
echo "installed and started from $prefix"
