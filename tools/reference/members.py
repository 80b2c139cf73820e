"""The descriptions of nuvari1's members, kept in one place for the reference pages.

The type library gives the members, their parameters, order and types; this table gives what
the type library cannot: the meaning, unit, frame and sign of each parameter, whether the member
reads it, writes it or both, the order in which the outputs are written, the failures, and one
example request. generate.py refuses a member or a parameter that this table does not describe,
and a description of a parameter that the type library does not have.

A parameter is (in/out, unit, frame and sign, meaning); "-" where a column does not apply.
"""

IN, OUT, INOUT, UNUSED = "in", "out", "in/out", "not read"

# Texts that recur.
PDATE = ("date text: month in characters 1-2, day in 4-5 (swapped when edate is true), "
         "year in the last four, e.g. \"12/23/1997\"; one-digit fields must be padded "
         "(\"1/5/1997\" fails)")
PTIME = "clock time \"HH:MM\": hour in characters 1-2, minute in 4-5"
PTZ = ("zone: the hours added to the local clock time to give Greenwich time "
       "(6 for North American central standard time, -1 for central Europe)")
PTZ_FRAME = "west of Greenwich positive"
EDATE = "true (-1): Pdate is day first, \"DD/MM/YYYY\"; false: month first"
USEREALTIME = ("exactly \"Y\": take the date and time from the system clock instead of Pdate and "
               "Ptime (case-sensitive; any other text, the empty one included, means no)")
LAT = ("observer's latitude", "north positive")

MEMBERS = {
    "Pie": {
        "summary": "The value of pi that the ephemerides use: the quadrant of a right ascension "
                   "(adds pi, wraps at 2 pi), the Earth's heliocentric longitude (the Sun's "
                   "longitude plus pi) and the Moon's phase angle. A fresh object holds "
                   "4 atan(1) = 3.141592653589793; assigning another value changes those "
                   "results of that object only.",
        "params": {"value": (IN, "-", "-", "the new value (property assignment)")},
        "outputs": "The property read gives the double as the function result.",
        "failures": [],
        "notes": ["`autocall` reads the property for a request whose member is `Pie`, after "
                  "applying the request's `put`; each request gets a fresh object, so an "
                  "assignment lasts for that request only."],
        "example": {"member": "Pie", "put": {"Pie": 3.14159}},
    },
    "CalcAltAzm": {
        "summary": "Altitude and azimuth of an object from its hour angle and declination at a "
                   "latitude.",
        "params": {
            "Platz": (IN, "degrees", LAT[1], LAT[0]),
            "hah": (IN, "hours", "west of the meridian positive",
                    "hour angle, whole hours (any negative part makes the whole angle negative)"),
            "ham": (IN, "minutes of time", "as hah", "hour angle, minutes"),
            "has": (IN, "seconds of time", "as hah", "hour angle, seconds"),
            "decd": (IN, "degrees", "north positive",
                     "declination, whole degrees (any negative part makes it negative)"),
            "decm": (IN, "arc minutes", "as decd", "declination, minutes"),
            "DecS": (IN, "arc seconds", "as decd", "declination, seconds"),
            "Alt": (OUT, "degrees", "above the horizon positive", "altitude, geometric "
                    "(no refraction)"),
            "Azm": (OUT, "degrees", "from north through east, 0..360", "azimuth"),
        },
        "outputs": ["Azm", "Alt"],
        "failures": [],
        "notes": ["Never fails; at a pole the azimuth is not-a-number while the altitude is "
                  "computed."],
        "example": {"member": "CalcAltAzm",
                    "args": {"Platz": 42.5, "hah": 2, "ham": 0, "has": 0, "decd": 20,
                             "decm": 0, "DecS": 0}},
    },
    "CalcASN": {
        "summary": "Inverse sine, as atan(w / (sqrt(1 - w^2) + 1e-20)).",
        "params": {"w": (IN, "-", "-", "the sine, -1..1")},
        "outputs": "The function result: the angle in radians, -pi/2..pi/2; not-a-number for "
                   "abs(w) > 1.",
        "failures": [],
        "notes": [],
        "example": {"member": "CalcASN", "args": {"w": 0.5}},
    },
    "CalcACS": {
        "summary": "Inverse cosine, as 1.570796327 - CalcASN(w).",
        "params": {"w": (IN, "-", "-", "the cosine, -1..1")},
        "outputs": "The function result: the angle in radians, 0..pi; not-a-number for "
                   "abs(w) > 1.",
        "failures": [],
        "notes": [],
        "example": {"member": "CalcACS", "args": {"w": 0.5}},
    },
    "CalcCalendarDate": {
        "summary": "Calendar date of a day number (the inverse of CalcJulian): Gregorian from "
                   "1582 October 15, Julian before; 1 BC is year -1, there is no year 0.",
        "params": {
            "DJD": (IN, "days", "from 1900 January 0.5 (JD - 2415020)", "day number"),
            "yr": (OUT, "year", "astronomical years shifted: 1 BC is -1", "year"),
            "mn": (OUT, "month", "-", "month, 1..12"),
            "dy": (OUT, "days", "-", "day of the month with the fraction of the day "
                   "(0.0 is midnight)"),
        },
        "outputs": ["mn", "dy", "yr", "mn and yr again, corrected"],
        "failures": [("overflow", "a year or month to be stored does not fit an int16 (also "
                      "a not-a-number or infinite DJD); what was written before stays "
                      "written, e.g. mn = 13 before its correction")],
        "notes": [],
        "example": {"member": "CalcCalendarDate", "args": {"DJD": 35785.5}},
    },
    "CalcHourAngle": {
        "summary": "Local hour angle of an object of given right ascension at a local date and "
                   "clock time.",
        "params": {
            "Pdate": (IN, "-", "local date, month first", PDATE.replace(
                " (swapped when edate is true)", "")),
            "Ptime": (IN, "-", "local clock time", PTIME),
            "PSTD": (IN, "-", "-", "exactly \"S\": the clock shows standard time; any other "
                     "text: daylight time, one hour less is added (only when Ptz > 0)"),
            "PWE": (IN, "-", "-", "exactly \"W\": Lng is west longitude; any other text: east"),
            "userealtime": (IN, "-", "-", USEREALTIME),
            "Lng": (IN, "degrees", "west positive with PWE \"W\", else east positive",
                    "observer's longitude"),
            "Ptz": (IN, "hours", PTZ_FRAME, PTZ),
            "RAhours": (IN, "hours", "equinox of the date the caller chose",
                        "right ascension, whole hours"),
            "RAminutes": (IN, "minutes of time", "-", "right ascension, minutes"),
            "RAseconds": (IN, "seconds of time", "-", "right ascension, seconds"),
            "hah": (OUT, "hours", "west of the meridian, 0..24", "hour angle, whole hours"),
            "ham": (OUT, "minutes of time", "-", "hour angle, whole minutes"),
            "has": (OUT, "seconds of time", "-", "hour angle, seconds to tenths"),
        },
        "outputs": ["hah, ham, has together at the end"],
        "failures": [("type_mismatch", "a field of Pdate or Ptime does not read as a number"),
                     ("overflow", "the month or year does not fit an int16")],
        "notes": ["The sidereal time is taken for the local date, not the Greenwich date: when "
                  "the zone carries the Greenwich time past midnight the hour angle is off by "
                  "3 min 56 s (one day's gain of sidereal time): too small in an evening west "
                  "of Greenwich, too large in a morning east of it.",
                  "For Ptz <= 0 its size is subtracted (a zone east of Greenwich) and PSTD is "
                  "not read.",
                  "Nothing is written when it fails."],
        "example": {"member": "CalcHourAngle",
                    "args": {"Pdate": "06/21/2020", "Ptime": "20:00", "PSTD": "S", "PWE": "W",
                             "Lng": 89.03, "Ptz": 6, "RAhours": 6, "RAminutes": 45,
                             "RAseconds": 8.9}},
    },
    "CalcLif": {
        "summary": "The integer part as the inverse calendar conversion takes it: Int(w) for "
                   "w > 0, -1 for w = 0, w - 1 for a negative whole w, Int(w) for other "
                   "negative w (Int is the floor).",
        "params": {"w": (IN, "-", "-", "the number")},
        "outputs": "The function result.",
        "failures": [],
        "notes": [],
        "example": {"member": "CalcLif", "args": {"w": -3}},
    },
    "Chart": {
        "summary": "Chart numbers of a position in a 26-chart and in a 473-chart star atlas.",
        "params": {
            "h": (INOUT, "hours", "right ascension",
                  "whole hours in; h + MR / 60 (decimal hours) out"),
            "MR": (IN, "minutes of time", "-", "minutes of right ascension"),
            "d": (INOUT, "degrees", "declination, north positive",
                  "whole degrees in; d + MD / 60 (decimal degrees) out"),
            "MD": (IN, "arc minutes", "with their own sign", "minutes of declination"),
            "s": (OUT, "-", "-", "chart of the 26-chart atlas, 1..26"),
            "U": (OUT, "-", "-", "chart of the 473-chart atlas, 1..473"),
        },
        "outputs": ["h", "d", "s", "U"],
        "failures": [("overflow", "a chart number does not fit an int16 (absurd right "
                      "ascensions, not-a-number); h and d are already updated")],
        "notes": [],
        "example": {"member": "Chart", "args": {"h": 5, "MR": 55, "d": 7, "MD": 24}},
    },
    "ConvertToGMT": {
        "summary": "Greenwich date and time of a local date and clock time.",
        "params": {
            "userealtime": (IN, "-", "-", USEREALTIME),
            "Pdate": (IN, "-", "local date", PDATE),
            "Ptime": (IN, "-", "local clock time", PTIME),
            "Ptz": (IN, "hours", PTZ_FRAME, PTZ + "; there is no daylight flag here"),
            "edate": (IN, "-", "-", EDATE),
            "GMTHour": (OUT, "hours", "Greenwich time", "hour, wrapped once into 0..24; a "
                        "whole hour when the zone is a whole number of minutes"),
            "GMTMinute": (OUT, "minutes", "-", "minute, as read; moved by the fraction of a "
                          "zone that is not a whole number of hours"),
            "GMTMONTH": (OUT, "month", "Greenwich date", "month"),
            "GMTDay": (OUT, "days", "Greenwich date",
                       "day of the month with the fraction of the day (hour and minute)"),
            "GMTYEAR": (OUT, "year", "Greenwich date", "year"),
            "nd": (OUT, "-", "-", "true: the Greenwich date is the day after the local one"),
            "pd": (OUT, "-", "-", "true: the Greenwich date is the day before the local one"),
        },
        "outputs": ["nd, pd (both false)", "GMTMONTH, GMTDay, GMTYEAR, GMTHour, GMTMinute as "
                    "read", "GMTHour moved by Ptz; when it wraps, nd or pd and the moved date",
                    "GMTDay gains the fraction of the day"],
        "failures": [("type_mismatch", "a field of Pdate or Ptime does not read as a number"),
                     ("overflow", "the month or year does not fit an int16 when the date "
                      "moves")],
        "notes": ["The hour wraps once, so the date moves by at most one day.",
                  "A zone that is not a whole number of hours (Ptz -5.5 for India, -5.75 for "
                  "Nepal) moves the hour by its whole hours and the minute by its fraction, the "
                  "minutes carried into the hour and the hour into the date: 10:20 in New Delhi "
                  "is GMTHour 4, GMTMinute 50. GMTDay holds the same instant either way. Zones "
                  "of whole hours, and zones not a number or of a day or more, move the hour "
                  "alone."],
        "example": {"member": "ConvertToGMT",
                    "args": {"Pdate": "12/31/1999", "Ptime": "20:30", "Ptz": 6}},
    },
    "Gtime": {
        "summary": "Greenwich sidereal time of a universal time, or the universal time of a "
                   "Greenwich sidereal time, on a Greenwich date.",
        "params": {
            "tim": (IN, "hours", "-", "UT when sw2 is exactly 1, GST otherwise"),
            "yr": (IN, "year", "Greenwich date", "year"),
            "mn": (IN, "month", "Greenwich date", "month"),
            "dy": (IN, "days", "Greenwich date", "day of the month, whole (a fraction moves the sidereal time of 0h with it)"),
            "gtm": (OUT, "hours", "-", "GST (sw2 exactly 1, wrapped once into 0..24) or UT"),
            "sw2": (IN, "-", "-", "exactly 1: UT to GST; any other value: GST to UT"),
            "hs": (OUT, "hours", "-", "GST to UT only: the UT, whole hours"),
            "ms": (OUT, "minutes", "-", "GST to UT only: whole minutes"),
            "ss": (OUT, "seconds", "-", "GST to UT only: seconds to tenths"),
        },
        "outputs": ["gtm", "hs, ms, ss (GST to UT only; otherwise left as passed)"],
        "failures": [],
        "notes": ["Mean sidereal time (no equation of the equinoxes)."],
        "example": {"member": "Gtime",
                    "args": {"tim": 12, "yr": 2020, "mn": 6, "dy": 21, "sw2": 1}},
    },
    "RiseSet": {
        "summary": "Local clock times of the rising and setting of an object of fixed right "
                   "ascension and declination (a star) on a local date, with 34' of refraction.",
        "params": {
            "Lng": (INOUT, "degrees in, hours out", "west positive in; east positive out",
                    "observer's longitude; overwritten with -Lng / 15 before anything can fail"),
            "PSTD": (IN, "-", "-", "exactly \"S\": standard time; any other text: daylight "
                     "time, one hour later (only when Ptz > 0)"),
            "Pdate": (IN, "-", "local date, month first", PDATE.replace(
                " (swapped when edate is true)", "")),
            "Platz": (IN, "degrees", LAT[1], LAT[0]),
            "Ptz": (IN, "hours", PTZ_FRAME, PTZ),
            "userealtime": (IN, "-", "-", "exactly \"Y\": the date of the system clock "
                            "instead of Pdate"),
            "RAhours": (IN, "hours", "equinox of the date", "right ascension, whole hours"),
            "RAminutes": (IN, "minutes of time", "-", "right ascension, minutes"),
            "RAseconds": (IN, "seconds of time", "-", "right ascension, seconds"),
            "DECdegrees": (IN, "degrees", "north positive",
                           "declination, whole degrees (any negative part makes it negative)"),
            "DECminutes": (IN, "arc minutes", "-", "declination, minutes"),
            "DECseconds": (IN, "arc seconds", "-", "declination, seconds"),
            "err1": (OUT, "-", "-", "status: 0 rises and sets, 1 never rises, -1 never sets, "
                     "2 observer or object at a pole"),
            "RiseTime": (OUT, "-", "local clock time", "\"HH:MM\" (seconds dropped), hours "
                         "00..23; left as passed unless err1 is 0"),
            "setTime": (OUT, "-", "local clock time", "\"HH:MM\", as RiseTime"),
        },
        "outputs": ["Lng", "err1", "RiseTime", "setTime"],
        "failures": [("type_mismatch", "a field of Pdate does not read as a number (Lng "
                      "already overwritten)"),
                     ("overflow", "the month or year does not fit an int16")],
        "notes": ["The sidereal times are turned into clock times on the local date: when "
                  "the event's Greenwich date differs, the time is off by up to about 4 "
                  "minutes.",
                  "A zone that is not a whole number of hours (Ptz -5.5 for India, -5.75 for "
                  "Nepal, 3.5 for Newfoundland) moves the minutes by its fraction, taken to the "
                  "nearest minute, and the hour by its whole hours, with the carries between "
                  "them: the hour stays a whole clock hour."],
        "example": {"member": "RiseSet",
                    "args": {"Lng": 89.03, "PSTD": "S", "Pdate": "06/21/2020", "Platz": 42.5,
                             "Ptz": 6, "RAhours": 5, "RAminutes": 55, "RAseconds": 10,
                             "DECdegrees": 7, "DECminutes": 24, "DECseconds": 25}},
    },
    "CalcRadians": {
        "summary": "Degrees to radians with the ten-digit factor 0.01745329252 (not pi/180).",
        "params": {"x": (IN, "degrees", "-", "the angle")},
        "outputs": "The function result, radians.",
        "failures": [],
        "notes": [],
        "example": {"member": "CalcRadians", "args": {"x": 180}},
    },
    "CalcITG": {
        "summary": "Integer part: Int(w) + Sgn(w) Flag0 Int((Sgn(w) - 1) / 2) Sgn(w - Int(w)), "
                   "so Flag0 = 1 truncates a negative w that is not whole towards zero and "
                   "Flag0 = 0 gives the floor. An infinity is returned as it is.",
        "params": {"w": (IN, "-", "-", "the number"),
                   "Flag0": (IN, "-", "-", "1: truncate towards zero; 0: floor")},
        "outputs": "The function result.",
        "failures": [],
        "notes": [],
        "example": {"member": "CalcITG", "args": {"w": -2.5, "Flag0": 1}},
    },
    "CalcDegrees": {
        "summary": "Radians to degrees with the ten-digit factor 57.29577951 (not 180/pi).",
        "params": {"w": (IN, "radians", "-", "the angle")},
        "outputs": "The function result, degrees.",
        "failures": [],
        "notes": [],
        "example": {"member": "CalcDegrees", "args": {"w": 1}},
    },
    "CalcJulian": {
        "summary": "Day number of a calendar date: days from 1900 January 0.5 (Greenwich "
                   "noon), that is JD - 2415020. Gregorian from 1582 October 15, Julian "
                   "before; 1 BC is year -1. The date is not checked (month 13 is January of "
                   "the next year).",
        "params": {
            "Jday": (IN, "days", "-", "day of the month with the fraction of the day "
                     "(23.0 is midnight at the start of the 23rd)"),
            "jmonth": (IN, "month", "-", "month"),
            "jyear": (IN, "year", "1 BC is -1", "year"),
            "DJD": (INOUT, "days", "from 1900 January 0.5 (JD - 2415020)",
                    "day number out; left as passed when ClearFlag is \"N\""),
            "ClearFlag": (IN, "-", "-", "exactly \"N\": compute nothing, leave DJD; any other "
                          "text: compute"),
        },
        "outputs": ["DJD"],
        "failures": [],
        "notes": ["1900 January 0.5 is JD 2415020.0 (1899 December 31, 12h); the J2000.0 "
                  "epoch is day number 36525.0."],
        "example": {"member": "CalcJulian",
                    "args": {"Jday": 23, "jmonth": 12, "jyear": 1997, "ClearFlag": "Y"}},
    },
    "ConvertFromDecimal": {
        "summary": "Decimal value to whole units, minutes and seconds.",
        "params": {
            "x": (IN, "degrees or hours", "signed", "the decimal value"),
            "xs": (OUT, "seconds", "not negative", "seconds to tenths (rounded, carried)"),
            "xm": (OUT, "minutes", "not negative", "whole minutes"),
            "xd": (OUT, "degrees or hours", "carries the sign (-0 for -1 < x < 0)",
                   "whole units"),
        },
        "outputs": ["xd", "xm", "xs"],
        "failures": [],
        "notes": [],
        "example": {"member": "ConvertFromDecimal", "args": {"x": -12.5083}},
    },
    "ConvertToDecimal": {
        "summary": "Whole units, minutes and seconds to a decimal value: "
                   "s (abs(xd) + (abs(xs) / 60 + abs(xm)) / 60), s = -1 when any part is "
                   "negative (a negative zero does not count).",
        "params": {
            "xs": (IN, "seconds", "-", "seconds"),
            "xm": (IN, "minutes", "-", "minutes"),
            "xd": (IN, "degrees or hours", "-", "whole units"),
            "x": (OUT, "degrees or hours", "signed", "the decimal value"),
        },
        "outputs": ["x"],
        "failures": [],
        "notes": [],
        "example": {"member": "ConvertToDecimal", "args": {"xs": 30, "xm": 30, "xd": -12}},
    },
    "Precession": {
        "summary": "Carries a star's right ascension and declination from the mean equinox of "
                   "January 1.0 of EPOCH to a target date, with the annual rates of general "
                   "precession (averaged over the two dates) applied linearly.",
        "params": {
            "Pyear": (IN, "-", "-", "target year, read leniently (leading number, else 0), "
                      "rounded to int16"),
            "Pmonth": (IN, "-", "-", "target month, as Pyear"),
            "Pday": (IN, "-", "-", "target day, leading number, a fraction allowed"),
            "RAhours": (INOUT, "hours", "mean equinox of EPOCH in, of the target date out",
                        "right ascension, whole hours"),
            "RAminutes": (INOUT, "minutes of time", "-", "right ascension, minutes"),
            "RAseconds": (INOUT, "seconds of time", "-", "right ascension, seconds (tenths "
                          "out)"),
            "DECdegrees": (INOUT, "degrees", "north positive; the sign on the degrees out",
                           "declination, whole degrees"),
            "DECminutes": (INOUT, "arc minutes", "-", "declination, minutes"),
            "DECseconds": (INOUT, "arc seconds", "-", "declination, seconds (tenths out)"),
            "EPOCH": (IN, "year", "-", "year of the starting equinox (rounded to int16)"),
        },
        "outputs": ["RAhours, RAminutes, RAseconds", "DECdegrees, DECminutes, DECseconds"],
        "failures": [("overflow", "the year, month or epoch does not fit an int16; nothing is "
                      "written")],
        "notes": ["No proper motion, nutation or aberration: a mean place."],
        "example": {"member": "Precession",
                    "args": {"Pyear": "2000", "Pmonth": "1", "Pday": "1.5", "RAhours": 5,
                             "RAminutes": 55, "RAseconds": 10.3, "DECdegrees": 7,
                             "DECminutes": 24, "DECseconds": 25, "EPOCH": 1950}},
    },
    "CalcSun": {
        "summary": "The Sun's true and apparent geocentric place, its distance and diameter, "
                   "sunrise and sunset with their azimuths, and astronomical twilight (Sun 18 "
                   "degrees below the horizon).",
        "params": {
            "Pdate": (IN, "-", "local date", PDATE + "; the year is read leniently"),
            "Ptime": (IN, "-", "local clock time", PTIME),
            "plonz": (IN, "degrees", "west positive with PWE \"W\", else east positive",
                      "observer's longitude"),
            "Ptz": (IN, "hours", PTZ_FRAME, PTZ + "; the standard zone, also in summer"),
            "Platz": (IN, "degrees", LAT[1], LAT[0]),
            "PWE": (IN, "-", "-", "exactly \"W\": plonz is west and event times are UT - Ptz; "
                    "exactly \"E\": east, and 24 - Ptz + UT; any other text: east, and the "
                    "event times stay in UT"),
            "userealtime": (IN, "-", "-", USEREALTIME),
            "PSTD": (IN, "-", "-", "exactly \"D\": the event times are shown one hour later "
                     "(daylight time); the instant of the positions is not moved"),
            "TrueLongitude": (OUT, "-", "geometric, mean equinox of date",
                              "\"D M S\": ecliptic longitude, degrees, minutes, whole seconds"),
            "TrueDistance": (OUT, "astronomical units", "geocentric",
                             "radius vector, 5 decimals"),
            "TrueRa": (OUT, "-", "geometric, equinox of date", "\"H M S\" right ascension"),
            "TrueDec": (OUT, "-", "geometric, equinox of date", "\"D M S\" declination"),
            "ApparentLongitude": (OUT, "-", "apparent (nutation, aberration), not reduced "
                                  "into 0..360", "\"D M S.s\" ecliptic longitude"),
            "ApparentRA": (OUT, "-", "apparent geocentric, true equinox of date",
                           "\"HH MM SS\" right ascension, whole seconds"),
            "ApparentDeclination": (OUT, "-", "apparent geocentric, north \"+\"",
                                    "\"+DD MM SS\" declination, whole seconds"),
            "AngDiameter": (OUT, "arc minutes", "-", "apparent diameter, 4 decimals"),
            "Sunrise": (OUT, "-", "local clock time (see PWE, PSTD)", "\" Hh Mm Ss\", or "
                        "\"ERROR\" when the Sun does not rise or set that day"),
            "Sunset": (OUT, "-", "local clock time", "as Sunrise"),
            "AzimuthRising": (OUT, "-", "from north through east", "\" D° M'\""),
            "AzimuthSetting": (OUT, "-", "from north through east", "\" D° M'\""),
            "MorningTW": (OUT, "-", "local clock time", "start of astronomical twilight "
                          "\" Hh Mm\", or \"* ERROR *\" when it does not begin or end"),
            "EveningTW": (OUT, "-", "local clock time", "end of astronomical twilight, as "
                          "MorningTW"),
            "edate": (IN, "-", "-", EDATE),
        },
        "outputs": ["TrueLongitude", "TrueDistance", "TrueRa", "TrueDec", "ApparentLongitude",
                    "ApparentRA", "ApparentDeclination", "AngDiameter",
                    "Sunrise, Sunset (or \"ERROR\" in both, and the call ends)",
                    "AzimuthRising, AzimuthSetting",
                    "MorningTW, EveningTW (or \"* ERROR *\" in both)"],
        "failures": [("type_mismatch", "the month or day of Pdate, or a field of Ptime, does "
                      "not read as a number"),
                     ("overflow", "a month or year does not fit an int16, or an angle or time "
                      "is not a number or infinite (e.g. a not-a-number latitude)")],
        "notes": ["The instant is Ptime + Ptz on the Greenwich date, used by the theory as if "
                  "it were Terrestrial Time (no correction UT to TT).",
                  "Sunrise and sunset are computed for the local calendar date: their sidereal "
                  "times are turned into UT on the local date, so when the Greenwich date of "
                  "the event differs from the local date the time is off by up to about 4 "
                  "minutes.",
                  "A zone that is not a whole number of hours moves the minutes of Sunrise and "
                  "Sunset by its fraction, taken to the nearest minute, with the carries into "
                  "the hour: \" 7h 15m 12s\" in New Delhi (Ptz -5.5), never a fractional hour; "
                  "the twilight times follow from them.",
                  "Outputs written before a failure keep their values."],
        "example": {"member": "CalcSun",
                    "args": {"Pdate": "12/23/1997", "Ptime": "12:00", "plonz": 89.03, "Ptz": 6,
                             "Platz": 42.5, "PWE": "W", "PSTD": "S"}},
    },
    "CalcPlanets": {
        "summary": "A planet's heliocentric, geocentric and apparent place and its appearance, "
                   "from the mean elements in Planet.dat (beside the library file, read whole "
                   "at each call) and the perturbations.",
        "params": {
            "Pdate": (IN, "-", "local date", PDATE),
            "Ptime": (IN, "-", "local clock time", PTIME),
            "Lng": (UNUSED, "-", "-", "takes no part"),
            "Ptz": (IN, "hours", PTZ_FRAME, PTZ),
            "Platz": (UNUSED, "-", "-", "takes no part"),
            "PWE": (UNUSED, "-", "-", "takes no part"),
            "planet": (UNUSED, "-", "-", "takes no part: the planet is chosen by IP alone"),
            "IP": (IN, "-", "-", "the planet: the records of Planet.dat in order, the Earth "
                   "left out: 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus, "
                   "7 Neptune, 8 Pluto"),
            "HLongitude": (OUT, "-", "heliocentric ecliptic, mean equinox of date",
                           "\" D° M' S\"\" longitude"),
            "HLatitude": (OUT, "-", "heliocentric ecliptic", "\" D° M' S\"\" latitude"),
            "RadiusVector": (OUT, "astronomical units", "heliocentric",
                             "distance from the Sun, 5 decimals"),
            "GLongitude": (OUT, "-", "geocentric ecliptic, light-time corrected, before "
                           "nutation and aberration", "\" D° M' S\"\" longitude"),
            "GLatitude": (OUT, "-", "geocentric ecliptic", "\" D° M' S\"\" latitude"),
            "DisEarth": (OUT, "astronomical units", "geocentric",
                         "distance from the Earth at the instant, 5 decimals"),
            "Ra": (OUT, "-", "apparent geocentric, true equinox of date",
                   "\"HHhMMmSSs\" right ascension"),
            "Declination": (OUT, "-", "apparent geocentric, north \"+\"",
                            "\"+DD°MM'SS\"\" declination"),
            "AngularSize": (OUT, "arc seconds", "-", "apparent diameter, 1 decimal"),
            "Elongation": (OUT, "degrees", "0..180", "angular distance from the Sun, "
                           "2 decimals"),
            "Phase": (OUT, "per cent", "0..100", "illuminated part of the disc, 3 decimals"),
            "Magnitude": (OUT, "magnitudes", "brighter is smaller", "visual magnitude, "
                          "4 decimals"),
            "edate": (IN, "-", "-", EDATE),
        },
        "outputs": ["HLongitude", "HLatitude", "RadiusVector", "GLongitude", "GLatitude",
                    "DisEarth", "Ra", "Declination", "Elongation", "AngularSize", "Phase",
                    "Magnitude"],
        "failures": [("type_mismatch", "a field of Pdate or Ptime, or of Planet.dat, does not "
                      "read as a number"),
                     ("overflow", "the month or year does not fit an int16"),
                     ("file_not_found", "Planet.dat is missing beside the library file or "
                      "cannot be read; nothing is written"),
                     ("end_of_file", "Planet.dat ends before its eighth record; nothing is "
                      "written"),
                     ("invalid_call", "IP outside 1..8, or an eccentricity from Planet.dat "
                      "that no orbit can have at that date; nothing is written")],
        "notes": ["The system clock is never used. The instant is Ptime + Ptz on the Greenwich "
                  "date, taken as Terrestrial Time.",
                  "The magnitudes follow simple per-planet rules in the phase angle (Saturn's "
                  "from the distances and the lit fraction alone, without the rings).",
                  "Every call takes Planet.dat as it is at that call, so an edit, a replacement, "
                  "a removal or a change of permissions shows at the next call. From the first "
                  "call on, the library holds one descriptor of its own folder (a path handle, "
                  "closed on exec and when the library is unloaded) to find the file by name "
                  "there; each thread keeps the numbers it last read, and a call takes them "
                  "without opening the file while one status call on the name shows the same "
                  "file with the same size and times (a file changed within a few milliseconds "
                  "of its reading, or on a network file system, is read again). A host that "
                  "closes the handle or reuses its number loses nothing, as the calls then open "
                  "the file by its path."],
        "example": {"member": "CalcPlanets",
                    "args": {"Pdate": "12/23/1997", "Ptime": "12:00", "Ptz": 6, "IP": 4}},
    },
    "CalcMoon": {
        "summary": "The Moon's apparent geocentric place, distance, diameter, parallax and "
                   "phase, and moonrise and moonset on the Greenwich date.",
        "params": {
            "Pdate": (IN, "-", "local date", PDATE),
            "Ptime": (IN, "-", "local clock time", PTIME),
            "Lng": (INOUT, "degrees", "in: west positive with PWE \"W\", else east; out: east "
                    "positive", "observer's longitude; negated in place when PWE is \"W\" "
                    "(after the date and time are read)"),
            "Ptz": (IN, "hours", PTZ_FRAME, PTZ),
            "Platz": (IN, "degrees", LAT[1], LAT[0]),
            "PWE": (IN, "-", "-", "exactly \"W\": Lng is west longitude; any other text: east"),
            "Lmoon": (OUT, "-", "geocentric ecliptic, with nutation, not reduced into 0..360",
                      "\" D° M' S\"\" apparent longitude"),
            "Latmoon": (OUT, "-", "geocentric ecliptic", "\" D° M' S\"\" latitude"),
            "RaMoon": (OUT, "-", "geocentric, equinox of date, without nutation in longitude",
                       "\"HHhMMmSSs\" right ascension"),
            "DecMoon": (OUT, "-", "geocentric, north \"+\"", "\"+DD°MM'SS\"\" declination"),
            "Distancetomoon": (OUT, "kilometres", "from the Earth's centre", "whole km"),
            "AngDiam": (OUT, "-", "geocentric", "\" D° M' S\"\" apparent diameter"),
            "Phase": (OUT, "per cent", "0..100", "illuminated part of the disc, 3 decimals"),
            "Moonrise": (OUT, "-", "universal time, on the Greenwich date", "\" Hh Mm\", or "
                         "\"* ERROR *\" when the Moon does not rise or set, or \"No Moonrise\" "
                         "for an event estimated within an hour of Greenwich midnight"),
            "Moonset": (OUT, "-", "universal time, on the Greenwich date", "as Moonrise "
                        "(\"No Moonset\")"),
            "AzimuthofRise": (OUT, "-", "from north through east", "\" D° M'\" (empty with "
                              "\"No Moonrise\")"),
            "AzimuthofSet": (OUT, "-", "from north through east", "\" D° M'\" (empty with "
                             "\"No Moonset\")"),
            "Parallax": (OUT, "-", "equatorial horizontal", "\" D° M' S\"\""),
            "edate": (IN, "-", "-", EDATE),
        },
        "outputs": ["Lng", "Lmoon", "Latmoon", "RaMoon", "DecMoon", "Parallax",
                    "Distancetomoon", "AngDiam", "Phase",
                    "Moonrise, Moonset (or \"* ERROR *\" in both, and the call ends)",
                    "AzimuthofRise, AzimuthofSet",
                    "\"No Moonrise\" / \"No Moonset\" over the time and azimuth when flagged"],
        "failures": [("type_mismatch", "a field of Pdate or Ptime does not read as a number "
                      "(Lng is not yet negated)"),
                     ("overflow", "the month or year does not fit an int16, or an angle is not "
                      "a number or infinite")],
        "notes": ["Moonrise and moonset are given in Greenwich time (UT), not local time, for "
                  "the Greenwich date of the instant; CalcSun gives local time.",
                  "The positions are geocentric (no topocentric parallax correction); the "
                  "rising and setting allow for the parallax.",
                  "The system clock is never used. The instant is taken as Terrestrial Time."],
        "example": {"member": "CalcMoon",
                    "args": {"Pdate": "12/23/1997", "Ptime": "12:00", "Lng": 89.03, "Ptz": 6,
                             "Platz": 42.5, "PWE": "W"}},
    },
    "Wipe": {
        "summary": "Does nothing and always succeeds.",
        "params": {},
        "outputs": "None.",
        "failures": [],
        "notes": [],
        "example": {"member": "Wipe"},
    },
    "Log10": {
        "summary": "Common logarithm, as ln(x) / ln(10).",
        "params": {"x": (IN, "-", "-", "the number, > 0")},
        "outputs": "The function result; -Infinity for 0, not-a-number for negative x.",
        "failures": [],
        "notes": [],
        "example": {"member": "Log10", "args": {"x": 1000}},
    },
}
