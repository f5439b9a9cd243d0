#!/usr/bin/env bash
# Draws the editor's built-in artwork with ImageMagick 6 and writes it beside
# this script: the program icon (and its 48 and 256 px sizes for the desktop's
# icon theme), the small information picture, the about picture and the splash
# picture. Run it again after changing a drawing; the
# outputs are committed so that a build needs no ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
IM=/usr/bin/convert
fonts=/usr/share/fonts/truetype/dejavu
bold=$fonts/DejaVuSans-Bold.ttf
regular=$fonts/DejaVuSans.ttf
oblique=$fonts/DejaVuSans-Oblique.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A skin in the game's layout, drawn as a small mosaic at scale $1 (1 = 256 px).
# Regions: jacket left half, face top right, pants, shoes, hands and pocket below.
skin_mosaic() {
  local s=$1 out=$2
  local n=$(( 256 * s / 100 ))
  r() { # x y w h colour -> a draw primitive in scaled pixels
    local x0=$(( $1 * s / 100 )) y0=$(( $2 * s / 100 ))
    local x1=$(( ($1 + $3) * s / 100 - 1 )) y1=$(( ($2 + $4) * s / 100 - 1 ))
    echo "fill $5 rectangle $x0,$y0 $x1,$y1"
  }
  $IM -size ${n}x${n} xc:'#151517' \
    -draw "$(r 0 0 128 256 '#2b2b31')" \
    -draw "$(r 8 8 112 240 '#34343c')" \
    -draw "$(r 60 0 8 256 '#8a8f99')" \
    -draw "$(r 16 150 36 20 '#23232a')" -draw "$(r 76 150 36 20 '#23232a')" \
    -draw "$(r 128 0 128 128 '#e2b48b')" \
    -draw "$(r 128 0 128 30 '#5a3b22')" \
    -draw "$(r 150 50 26 14 '#ffffff')" -draw "$(r 208 50 26 14 '#ffffff')" \
    -draw "$(r 158 52 12 10 '#2e5c8a')" -draw "$(r 216 52 12 10 '#2e5c8a')" \
    -draw "$(r 170 96 44 8 '#a5564a')" \
    -draw "$(r 128 128 64 128 '#3d6b39')" \
    -draw "$(r 158 128 4 128 '#2f5530')" \
    -draw "$(r 193 128 32 72 '#22305f')" \
    -draw "$(r 193 184 32 16 '#d9dde8')" \
    -draw "$(r 224 128 32 72 '#d8a57a')" \
    -draw "$(r 228 201 28 28 '#4f7f45')" \
    -draw "$(r 232 205 20 6 '#6a9a5c')" \
    "$out"
}

# Drop shadow and a thin light rim around a picture.
framed() {
  local in=$1 out=$2
  $IM "$in" -bordercolor '#e8eef6' -border 2 \
    \( +clone -background black -shadow 70x5+5+5 \) +swap \
    -background none -layers merge +repage "$out"
}

# --- program icon: 32 x 32 with 256 colours, and 48 and 256 px for desktops -----
# Drawn at 4x and scaled down for smooth edges: a rounded tile with a blue
# gradient and an orange jacket with a zipper. The drawing is laid out on a
# 128 x 128 grid; draw_icon <size> <out> draws it at 4 x <size> and scales down.
draw_icon() {
  local size=$1 out=$2
  local n=$(( size * 4 )) s
  s=$(awk -v n="$n" 'BEGIN { printf "%g", n / 128 }')
  $IM -size ${n}x${n} gradient:'#3b82c4'-'#173a66' \
    \( -size ${n}x${n} xc:none -fill white -draw "scale $s,$s roundrectangle 4,4 123,123 24,24" \) \
    -compose CopyOpacity -composite -compose Over \
    -fill '#0c1f3a' -draw "scale $s,$s polygon 42,30 54,22 64,36 74,22 86,30 114,52 100,70 90,60 90,112 38,112 38,60 28,70 14,52" \
    -fill '#f6a23c' -draw "scale $s,$s polygon 40,26 52,18 64,32 76,18 88,26 112,48 98,64 88,56 88,108 40,108 40,56 30,64 16,48" \
    -fill '#d9781c' -draw "scale $s,$s polygon 52,18 64,32 76,18 70,44 64,36 58,44" \
    -stroke '#fbe7c6' -strokewidth 4 -draw "scale $s,$s line 64,40 64,106" -stroke none \
    -fill '#fbe7c6' -draw "scale $s,$s rectangle 60,54 68,60" \
    -fill '#c4651a' -draw "scale $s,$s rectangle 44,78 58,90" -draw "scale $s,$s rectangle 70,78 84,90" \
    -filter Lanczos -resize ${size}x${size} "$out"
}
# PNG files without time stamps, so that drawing again gives the same bytes.
png=(-define png:exclude-chunks=date,time)
draw_icon 32 "$tmp/icon.png"
$IM "$tmp/icon.png" -colors 256 "${png[@]}" PNG8:"$here/corvatex.png"
draw_icon 48 "$tmp/icon48.png"
$IM "$tmp/icon48.png" "${png[@]}" PNG32:"$here/corvatex-48.png"
draw_icon 256 "$tmp/icon256.png"
$IM "$tmp/icon256.png" "${png[@]}" PNG32:"$here/corvatex-256.png"

# --- information picture, 32 x 32 GIF with a transparent colour --------------
# A blue disc with a white "i". Edge pixels are blended against a light grey
# dialog colour, and pixels less than 40 % covered become the transparent colour.
$IM -size 128x128 xc:none \
  -fill '#0e3a6e' -draw "circle 64,66 64,6" \
  -fill '#2f7fd0' -draw "circle 64,62 64,4" \
  -fill '#5aa3e8' -draw "ellipse 60,40 40,24 0,360" \
  -fill '#2f7fd0' -draw "ellipse 64,66 54,40 0,360" \
  -fill white -draw "circle 64,34 64,24" \
  -draw "roundrectangle 54,50 74,104 6,6" \
  -filter Lanczos -resize 32x32 "$tmp/info.png"
$IM "$tmp/info.png" -background '#dcdcdc' -flatten "$tmp/info-flat.png"
$IM "$tmp/info.png" -alpha extract -threshold 40% "$tmp/info-mask.png"
$IM "$tmp/info-flat.png" "$tmp/info-mask.png" -alpha off -compose CopyOpacity -composite \
  -colors 32 GIF:"$here/info.gif"

# --- about picture, 300 x 220 GIF ---------------------------------------------
# The OK button lies on the bottom-left corner (8, 192, 89 x 25): keep it clear.
skin_mosaic 43 "$tmp/mosaic-about.png"
framed "$tmp/mosaic-about.png" "$tmp/mosaic-about-f.png"
$IM -size 300x220 gradient:'#1d4a7a'-'#0b1a30' \
  \( -size 300x220 xc:none -stroke '#ffffff14' -strokewidth 1 \
     -draw "line 0,40 300,-20" -draw "line 0,80 300,20" -draw "line 0,120 300,60" \
     -draw "line 0,160 300,100" -draw "line 0,200 300,140" -draw "line 0,240 300,180" \) \
  -composite \
  "$tmp/mosaic-about-f.png" -geometry +176+18 -composite \
  -font "$bold" -pointsize 28 -fill '#00000080' -annotate +15+51 'Corvatex' \
  -fill white -annotate +13+49 'Corvatex' \
  -fill '#f6a23c' -draw "rectangle 14,58 150,60" \
  -font "$regular" -pointsize 12 -fill '#cfe2f7' -annotate +14+80 'Skin editor, version 1.40' \
  -font "$oblique" -pointsize 11 -fill '#9dbbdc' -annotate +14+98 'by the Corvatex team' \
  -font "$regular" -pointsize 10 -fill '#b9cde3' \
  -annotate +14+128 'Pick a part in each list,' \
  -annotate +14+142 'roll a random skin, or cut' \
  -annotate +14+156 'new parts out of a skin.' \
  -annotate +110+205 'Skins are saved as 256 x 256 BMP.' \
  -dither FloydSteinberg -colors 256 GIF:"$here/about.gif"

# --- splash picture, 458 x 341 GIF ---------------------------------------------
# Its last 4 columns fall outside the window: nothing important goes there. It shows
# no progress: the catalogue is read in an instant, and the splash stands for its
# fixed three seconds whatever the reading takes.
skin_mosaic 75 "$tmp/mosaic-splash.png"
framed "$tmp/mosaic-splash.png" "$tmp/mosaic-splash-f.png"
$IM -size 458x341 radial-gradient:'#2c6aa8'-'#081528' \
  \( -size 458x341 xc:none -fill '#ffffff0d' \
     -draw "circle 360,60 360,-80" -draw "circle 60,330 60,230" \) -composite \
  "$tmp/mosaic-splash-f.png" -geometry +250+62 -composite \
  -font "$bold" -pointsize 42 -fill '#00000090' -annotate +23+89 'Corvatex' \
  -fill white -annotate +20+86 'Corvatex' \
  -fill '#f6a23c' -draw "rectangle 22,98 220,101" \
  -font "$regular" -pointsize 17 -fill '#d6e6f8' -annotate +22+128 'Skin editor' \
  -font "$regular" -pointsize 13 -fill '#a9c4e2' -annotate +22+150 'Version 1.40' \
  -font "$oblique" -pointsize 12 -fill '#8fb0d4' -annotate +22+172 'by the Corvatex team' \
  -font "$regular" -pointsize 11 -fill '#c5d7ec' \
  -annotate +22+222 'Face, jacket, pants, pocket,' \
  -annotate +22+238 'shoes, hands and accessories:' \
  -annotate +22+254 'one pick each, one skin.' \
  -dither FloydSteinberg -colors 256 GIF:"$here/splash.gif"

echo "make-art: wrote corvatex.png corvatex-48.png corvatex-256.png info.gif about.gif splash.gif in $here"
