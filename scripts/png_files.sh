# Sourced by the scripts that write pictures into docs/images.
#
# put_png SOURCE DEST: DEST gets SOURCE's picture unless it already holds the same pixels, in
# which case it is left as it was; written without the time and date chunks ImageMagick adds,
# so that painting the same picture again gives the same bytes. SCALE (e.g. 200%) enlarges.
put_png() {
  local source=$1 dest=$2 scale=${3:-}
  local picture
  picture=$(mktemp --suffix=.png)
  if [ -n "$scale" ]; then
    convert "$source" -scale "$scale" -define png:exclude-chunks=date,time "$picture"
  else
    convert "$source" -define png:exclude-chunks=date,time "$picture"
  fi
  # compare prints the number of differing pixels, of the part both cover: the sizes too.
  if [ -e "$dest" ] && [ "$(identify -format %wx%h "$picture")" = "$(identify -format %wx%h "$dest" 2>&1)" ] \
    && [ "$(compare -metric AE "$picture" "$dest" null: 2>&1)" = 0 ]; then
    rm -f "$picture"
    return
  fi
  mv "$picture" "$dest"
  chmod 644 "$dest"
  echo "wrote ${dest#"${PWD}"/}"
}
