#!/usr/bin/env bash
# The Sun's rising and setting, and the day number, over autocall: one JSON request per line in,
# one JSON response per line out, every request on a fresh object of the registered class.
#
#   examples/shell/sun.sh [DATE [TIME [LATITUDE [LONGITUDE [ZONE]]]]]
#
#   DATE       local date MM/DD/YYYY, two digits for month and day  (default 12/23/1997)
#   TIME       local clock time HH:MM                              (default 12:00)
#   LATITUDE   degrees, north positive                             (default 42.5)
#   LONGITUDE  degrees, WEST positive, as the members take it      (default 89.03)
#   ZONE       hours added to the local clock time to give universal time, WEST positive:
#              6 for North American central standard time, -1 for central Europe (default 6)
#
# Sunrise and sunset are local clock times in ZONE; the positions are for the instant
# TIME + ZONE, universal time (taken as Terrestrial Time). AUTOCALL names the autocall program
# (default: autocall on the PATH).
set -euo pipefail

date=${1:-12/23/1997}
time=${2:-12:00}
latitude=${3:-42.5}
longitude=${4:-89.03}
zone=${5:-6}
autocall=${AUTOCALL:-autocall}

number='^-?[0-9]+(\.[0-9]+)?$'
[[ $date =~ ^[0-9]{2}/[0-9]{2}/[0-9]{4}$ ]] || { echo "sun.sh: DATE is MM/DD/YYYY: $date" >&2; exit 2; }
[[ $time =~ ^[0-9]{2}:[0-9]{2}$ ]] || { echo "sun.sh: TIME is HH:MM: $time" >&2; exit 2; }
for value in "$latitude" "$longitude" "$zone"; do
  [[ $value =~ $number ]] || { echo "sun.sh: not a number: $value" >&2; exit 2; }
done
month=$((10#${date:0:2})) day=$((10#${date:3:2})) year=$((10#${date:6:4}))

# The value of a field of a response: a text (without its quotes) or a number. The texts read
# here hold no quotes or backslashes.
field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^\",}]*\).*/\1/p" <<< "$1"; }
# Stops with the member's error description when a response says "ok": false.
check() {
  if [[ $1 != '{"ok":true'* ]]; then
    echo "sun.sh: $2 failed: $(field "$1" description)" >&2
    exit 1
  fi
}

responses=$("$autocall" nuvari2.nuvari1 << JSON
{"member": "CalcJulian", "args": {"Jday": $day, "jmonth": $month, "jyear": $year, "ClearFlag": "Y"}}
{"member": "CalcSun", "args": {"Pdate": "$date", "Ptime": "$time", "plonz": $longitude, "Ptz": $zone, "Platz": $latitude, "PWE": "W", "PSTD": "S"}}
JSON
)
{ read -r julian; read -r sun; } <<< "$responses"
check "$julian" CalcJulian
check "$sun" CalcSun

echo "day number of $date: $(field "$julian" DJD)"
echo "Sun: right ascension $(field "$sun" ApparentRA), declination $(field "$sun" ApparentDeclination)"
if [ "$(field "$sun" Sunrise)" = ERROR ]; then
  echo "the Sun does not rise or set on $date at latitude $latitude"
  exit 0
fi
echo "sunrise:$(field "$sun" Sunrise) (azimuth$(field "$sun" AzimuthRising))"
echo "sunset:$(field "$sun" Sunset) (azimuth$(field "$sun" AzimuthSetting))"
if [ "$(field "$sun" MorningTW)" = "* ERROR *" ]; then
  echo "astronomical twilight lasts all night"
else
  echo "astronomical twilight:$(field "$sun" MorningTW) to$(field "$sun" EveningTW)"
fi
