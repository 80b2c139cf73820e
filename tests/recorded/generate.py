#!/usr/bin/env python3
"""The recorded requests: a fixed, seeded set of autocall request lines for every member of
nuvari1 (the 22 methods, and the property Pie read after an optional assignment).

Each member gets its own stream, made from its own random generator, so adding a member or
changing one member's mix leaves every other member's requests as they were. The streams use
only random.Random(str).random() and getrandbits(), whose sequences Python keeps from version to
version; compare.py also records a digest of the requests, so that a drift of the generator
shows as such and not as a change of the library's results.

The mix, per member: ordinary calls (dates 1800-2200, every flag value, edate both ways, the
planets 0..9), ordinary calls with one to three parameters made hostile (not-a-number,
infinities, 1e300, denormals, int16 extremes, empty, long and non-ASCII texts, malformed dates,
JSON values of the wrong type), calls with every parameter drawn at random, and requests that
are wrong as requests (unknown or re-cased parameter names, a Pie assignment beside the call,
"args" of the wrong type, lines that are not JSON).

Left out on purpose: NUL characters (raw or escaped), lines of 64 KiB or more, and userealtime
"Y" (which reads the system clock), so that every response depends on the request alone.

    python3 generate.py --member CalcSun --count 5      # print the first five requests
"""

import argparse
import json
import random
import sys

DEFAULT_COUNT = 20000
DEFAULT_SEED = 1
MAX_LINE_BYTES = 60000  # well below the 64 KiB that autocall's reader is to refuse

D, F, I, B, T = "double", "float", "int16", "boolean", "text"

# The members in function-table order with their parameters, as `autocall --describe` lists them.
MEMBERS = [
    ("Pie", []),
    ("CalcAltAzm", [("Platz", D), ("hah", D), ("ham", D), ("has", D), ("decd", D), ("decm", D),
                    ("DecS", D), ("Alt", D), ("Azm", D)]),
    ("CalcASN", [("w", D)]),
    ("CalcACS", [("w", D)]),
    ("CalcCalendarDate", [("DJD", D), ("yr", I), ("mn", I), ("dy", D)]),
    ("CalcHourAngle", [("Pdate", T), ("Ptime", T), ("PSTD", T), ("PWE", T), ("userealtime", T),
                       ("Lng", D), ("Ptz", D), ("RAhours", D), ("RAminutes", D),
                       ("RAseconds", D), ("hah", D), ("ham", D), ("has", D)]),
    ("CalcLif", [("w", D)]),
    ("Chart", [("h", D), ("MR", D), ("d", D), ("MD", D), ("s", I), ("U", I)]),
    ("ConvertToGMT", [("userealtime", T), ("Pdate", T), ("Ptime", T), ("Ptz", D), ("edate", B),
                      ("GMTHour", D), ("GMTMinute", D), ("GMTMONTH", D), ("GMTDay", D),
                      ("GMTYEAR", D), ("nd", B), ("pd", B)]),
    ("Gtime", [("tim", D), ("yr", I), ("mn", I), ("dy", D), ("gtm", D), ("sw2", D), ("hs", D),
               ("ms", D), ("ss", D)]),
    ("RiseSet", [("Lng", D), ("PSTD", T), ("Pdate", T), ("Platz", D), ("Ptz", D),
                 ("userealtime", T), ("RAhours", D), ("RAminutes", D), ("RAseconds", D),
                 ("DECdegrees", D), ("DECminutes", D), ("DECseconds", D), ("err1", F),
                 ("RiseTime", T), ("setTime", T)]),
    ("CalcRadians", [("x", D)]),
    ("CalcITG", [("w", D), ("Flag0", D)]),
    ("CalcDegrees", [("w", D)]),
    ("CalcJulian", [("Jday", D), ("jmonth", I), ("jyear", I), ("DJD", D), ("ClearFlag", T)]),
    ("ConvertFromDecimal", [("x", D), ("xs", D), ("xm", D), ("xd", D)]),
    ("ConvertToDecimal", [("xs", D), ("xm", D), ("xd", D), ("x", D)]),
    ("Precession", [("Pyear", T), ("Pmonth", T), ("Pday", T), ("RAhours", D), ("RAminutes", D),
                    ("RAseconds", D), ("DECdegrees", D), ("DECminutes", D), ("DECseconds", D),
                    ("EPOCH", D)]),
    ("CalcSun", [("Pdate", T), ("Ptime", T), ("plonz", D), ("Ptz", D), ("Platz", D), ("PWE", T),
                 ("userealtime", T), ("PSTD", T), ("TrueLongitude", T), ("TrueDistance", D),
                 ("TrueRa", T), ("TrueDec", T), ("ApparentLongitude", T), ("ApparentRA", T),
                 ("ApparentDeclination", T), ("AngDiameter", T), ("Sunrise", T), ("Sunset", T),
                 ("AzimuthRising", T), ("AzimuthSetting", T), ("MorningTW", T),
                 ("EveningTW", T), ("edate", B)]),
    ("CalcPlanets", [("Pdate", T), ("Ptime", T), ("Lng", D), ("Ptz", D), ("Platz", D),
                     ("PWE", T), ("planet", T), ("IP", I), ("HLongitude", T), ("HLatitude", T),
                     ("RadiusVector", D), ("GLongitude", T), ("GLatitude", T), ("DisEarth", D),
                     ("Ra", T), ("Declination", T), ("AngularSize", D), ("Elongation", D),
                     ("Phase", D), ("Magnitude", D), ("edate", B)]),
    ("CalcMoon", [("Pdate", T), ("Ptime", T), ("Lng", D), ("Ptz", D), ("Platz", D), ("PWE", T),
                  ("Lmoon", T), ("Latmoon", T), ("RaMoon", T), ("DecMoon", T),
                  ("Distancetomoon", D), ("AngDiam", T), ("Phase", D), ("Moonrise", T),
                  ("Moonset", T), ("AzimuthofRise", T), ("AzimuthofSet", T), ("Parallax", T),
                  ("edate", B)]),
    ("Wipe", []),
    ("Log10", [("x", D)]),
]
MEMBER_NAMES = [name for name, _ in MEMBERS]

# The parameters that a method reads; the others are outputs, which start from whatever the
# request gives (the methods must not read them, and the recording would show it if they did).
OUTPUTS = {
    "CalcAltAzm": {"Alt", "Azm"},
    "CalcCalendarDate": {"yr", "mn", "dy"},
    "CalcHourAngle": {"hah", "ham", "has"},
    "Chart": {"s", "U"},
    "ConvertToGMT": {"GMTHour", "GMTMinute", "GMTMONTH", "GMTDay", "GMTYEAR", "nd", "pd"},
    "Gtime": {"gtm", "hs", "ms", "ss"},
    "RiseSet": {"RiseTime", "setTime"},
    "CalcJulian": {"DJD"},
    "ConvertFromDecimal": {"xs", "xm", "xd"},
    "ConvertToDecimal": {"x"},
    "CalcSun": {"TrueLongitude", "TrueDistance", "TrueRa", "TrueDec", "ApparentLongitude",
                "ApparentRA", "ApparentDeclination", "AngDiameter", "Sunrise", "Sunset",
                "AzimuthRising", "AzimuthSetting", "MorningTW", "EveningTW"},
    "CalcPlanets": {"HLongitude", "HLatitude", "RadiusVector", "GLongitude", "GLatitude",
                    "DisEarth", "Ra", "Declination", "AngularSize", "Elongation", "Phase",
                    "Magnitude"},
    "CalcMoon": {"Lmoon", "Latmoon", "RaMoon", "DecMoon", "Distancetomoon", "AngDiam", "Phase",
                 "Moonrise", "Moonset", "AzimuthofRise", "AzimuthofSet", "Parallax"},
}

FLAGS = ["W", "E", "S", "D", "Y", "N"]
NEAR_FLAGS = ["w", "e", "s", "d", "y", "n", " W", "W ", "E ", " S", "D ", "WW", "WE", "SD", "YY",
              "Yes", "No", "X", "1", "0", "-1", "true", "\uff37", "\u00c9", "\t", "", " "]

DENORMAL = 5e-324
HOSTILE_NUMBERS = [
    "NaN", "Infinity", "-Infinity", 1e300, -1e300, 1.7976931348623157e308,
    -1.7976931348623157e308, DENORMAL, -DENORMAL, 2.225073858507201e-308, 1e-310, -0.0, 0.0,
    32767, -32768, 32767.5, -32768.5, 32768, -32769, 65535, 65536, 2147483647, 2147483648,
    -2147483649, 9223372036854775808.0, -18446744073709551616.0, 1e15, 1e16, 1e20, -1e20,
    0.49999999999999994, 0.5, 1.5, 2.5, -0.5, 360, -360, 720, 86400, 1e-9, 3.4028234663852886e38,
    1.401298464324817e-45,
]
WRONG_FOR_NUMBER = ["abc", "", "12", "nan", "inf", "-infinity", "NAN", True, False, None, [],
                    [1], {}, {"near": 1}]
WRONG_FOR_WHOLE = [1.5, -0.5, 32767.000001, "7", True, None, "NaN", "Infinity", 1e300, -1e300,
                   [], {}]
WRONG_FOR_TEXT = [0, 1.5, -1, True, False, None, [], ["Y"], {}, {"text": "W"}]
WRONG_FOR_BOOL = [1.5, "Y", "true", "", None, [], {}, 32768, -32769, 1e300]

MALFORMED_DATES = [
    "13/45/2000", "02/30/1999", "00/00/0000", "1/2/1990", "12-23-1997", "12/23/97", "aa/bb/cccc",
    "12/23/1997extra", "  /  /    ", "99/99/9999", "-1/-1/-32768", "1.5/2.5/1997.5",
    "12/23/ 1997", "1e1/23/1997", "12/23/40000", "12/23/-500", "12/23/32767", "12/23/32768",
    "12/23/99999999999", "/", "12/", "12/23", "12/23/", "\u0661\u0662/\u0662\u0663/\u0661\u0669\u0669\u0667",
    "\uff11\uff12/\uff12\uff13/\uff11\uff19\uff19\uff17", "12/23/1997\u00e9", "NaN/NaN/NaN",
    "0x10/0x10/0x10", "12/23/1e3", "+1/+2/+1997", "12.23.1997", "12/23/1997 10:30",
    "12/23/19\U0001F600", "\U0001F600/\U0001F600/\U0001F600", "12/23/-0", "01/01/0001",
    "01/01/-001", "12/31/1799", "01/01/2201", "02/29/1900", "02/29/2000", "02/29/2100",
    "10/05/1582", "10/15/1582", "12/23/1997\t",
]
MALFORMED_TIMES = [
    "25:61", "24:00", "23:60", "-1:-1", ":", "1:5", "10", "10:", ":30", "ab:cd", "10.5:30",
    "10:30:45", "1e1:30", "99:99", " 9: 5", "\u0661\u0660:\u0663\u0660", "10:30\u00e9", "",
    "00:00", "23:59", "12:00 PM", "NaN:NaN", "10;30",
]
ODD_TEXTS = [
    "", " ", "\t", "-", ".", "1.2.3", "1e5", "0x10", "NaN", "Infinity", "\u00dcn\u00efc\u00f8d\u00e9",
    "\u65e5\u672c\u8a9e", "\U0001F600", "\u0661\u0662", "\u202e12/23/1997", "\ufeff12/23/1997",
    "\\", "\"", "'", "<>&", "12\n/23", "\r", "9" * 400, "0." + "0" * 400 + "1",
    "Mars", "Venus", "mars", "MARS", "Pluto", "Earth",
]


class Maker:
    """Values for one member's stream."""

    def __init__(self, member, seed):
        self.member = member
        self.rng = random.Random(f"nuvari-recorded-{seed}-{member}")

    # ---- primitive draws (only random() and getrandbits(), whose sequences stay put)

    def below(self, n):
        return self.rng.getrandbits(32) % n

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, seq):
        return seq[self.below(len(seq))]

    def uniform(self, lo, hi, digits=None):
        value = lo + (hi - lo) * self.rng.random()
        if digits is not None:
            value = round(value, digits)
        return value

    def whole(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    # ---- ordinary values by the parameter's meaning

    def year(self):
        return self.whole(1800, 2200)

    def date_text(self, day_first=False):
        month, day, year = self.whole(1, 12), self.whole(1, 31 if self.chance(0.2) else 28), self.year()
        first, second = (day, month) if day_first else (month, day)
        return f"{first:02d}/{second:02d}/{year:04d}"

    def time_text(self):
        return f"{self.whole(0, 23):02d}:{self.whole(0, 59):02d}"

    def digits(self):
        return self.pick([None, 0, 1, 2, 3, 4, 6, 9])

    def ordinary_number(self, name):
        d = self.digits()
        table = {
            "Platz": (-90, 90), "Lng": (-180, 180), "plonz": (-180, 180), "Ptz": (-12, 12),
            "hah": (0, 24), "ham": (0, 60), "has": (0, 60), "decd": (-90, 90), "decm": (0, 60),
            "DecS": (0, 60), "RAhours": (0, 24), "RAminutes": (0, 60), "RAseconds": (0, 60),
            "DECdegrees": (-90, 90), "DECminutes": (0, 60), "DECseconds": (0, 60),
            "h": (0, 24), "MR": (0, 60), "d": (-90, 90), "MD": (0, 60),
            "tim": (0, 24), "dy": (1, 32), "Jday": (1, 32), "DJD": (-36600, 110000),
            "EPOCH": (1800, 2200), "err1": (0, 1), "Flag0": (-2, 2),
            "x": (-400, 400), "xs": (0, 60), "xm": (0, 60), "xd": (-400, 400),
        }
        if self.member in ("CalcASN", "CalcACS"):
            return self.uniform(-1.2, 1.2, d)
        if self.member == "Log10":
            return self.pick([self.uniform(0, 10, d), self.uniform(0, 1e6, d), 10 ** self.whole(-8, 8)])
        if self.member in ("CalcLif", "CalcITG", "CalcDegrees", "CalcRadians") and name in ("w", "x"):
            return self.pick([self.uniform(-10, 10, d), self.uniform(-1000, 1000, d),
                              float(self.whole(-720, 720))])
        if self.member == "Gtime" and name == "sw2":
            return self.pick([1, -1, 0, 2, self.uniform(-2, 2, d)])
        if self.member == "CalcJulian" and name == "Jday":
            return self.pick([float(self.whole(1, 31)), self.uniform(1, 32, d)])
        if self.member == "Gtime" and name == "dy":
            return self.pick([float(self.whole(1, 31)), self.uniform(1, 32, d)])
        lo, hi = table.get(name, (-100, 100))
        if self.chance(0.15):
            return float(self.whole(int(lo), int(hi)))
        return self.uniform(lo, hi, d)

    def ordinary_whole(self, name):
        if name in ("yr", "jyear"):
            return self.year()
        if name in ("mn", "jmonth"):
            return self.whole(1, 12)
        if name == "IP":
            return self.whole(0, 9)
        return self.whole(-5, 60)

    def ordinary_text(self, name, edate):
        if name == "Pdate":
            return self.date_text(day_first=edate)
        if name == "Ptime":
            return self.time_text()
        if name in ("PWE", "PSTD", "ClearFlag"):
            return self.flag(name)
        if name == "userealtime":
            return self.pick(["N", "", "n", "No", "W", "E", "S", "D"])
        if name == "Pyear":
            return str(self.year())
        if name == "Pmonth":
            return str(self.whole(1, 12)).zfill(self.pick([1, 2]))
        if name == "Pday":
            return str(self.whole(1, 31)).zfill(self.pick([1, 2]))
        if name == "planet":
            return self.pick(["", "Mars", "Jupiter", "x"])
        return self.pick(["", "", "old text", "\u00e9t\u00e9"])  # an output's starting text

    def flag(self, name):
        preferred = {"PWE": ["W", "E"], "PSTD": ["S", "D"], "ClearFlag": ["Y", "N"]}[name]
        if self.chance(0.7):
            return self.pick(preferred)
        if self.chance(0.6):
            return self.pick(FLAGS)
        return self.pick(NEAR_FLAGS)

    def ordinary(self, name, kind, edate):
        if kind == D:
            return self.ordinary_number(name)
        if kind == F:
            return self.uniform(0, 1, self.pick([None, 1, 3]))
        if kind == I:
            return self.ordinary_whole(name)
        if kind == B:
            return edate if name == "edate" else self.pick([True, False])
        return self.ordinary_text(name, edate)

    # ---- hostile values by the parameter's type

    def long_text(self):
        size = self.pick([256, 1000, 4000, 12000])
        unit = self.pick(["x", "9", " ", "12/23/1997", "\u00e9", "\u65e5", "\U0001F600", "/", ":"])
        return (unit * (size // len(unit) + 1))[:size]

    def hostile_text(self, name):
        roll = self.below(10)
        if roll < 3 and name in ("Pdate", "Pyear", "Pmonth", "Pday"):
            return self.pick(MALFORMED_DATES)
        if roll < 3 and name == "Ptime":
            return self.pick(MALFORMED_TIMES)
        if roll < 5:
            return self.pick(NEAR_FLAGS + ODD_TEXTS)
        if roll < 6:
            return self.long_text()
        if roll < 7:
            return self.pick(MALFORMED_DATES + MALFORMED_TIMES)
        if roll < 9:
            return self.pick(ODD_TEXTS)
        return self.pick(WRONG_FOR_TEXT)

    def hostile(self, name, kind):
        if kind == T:
            value = self.hostile_text(name)
            if name == "userealtime" and value == "Y":
                value = "y"
            return value
        if kind in (D, F):
            if self.chance(0.8):
                return self.pick(HOSTILE_NUMBERS)
            return self.pick(WRONG_FOR_NUMBER)
        if kind == I:
            if self.chance(0.6):
                return self.pick([-32768, 32767, -1, 0, 1, 2, 13, -13, 10000, -10000, 255, 256])
            return self.pick(WRONG_FOR_WHOLE)
        if self.chance(0.6):  # boolean
            return self.pick([True, False, -1, 0, 1, 2, -2, 32767, -32768])
        return self.pick(WRONG_FOR_BOOL)

    # ---- whole requests

    def pie_value(self):
        roll = self.below(10)
        if roll < 5:
            return self.pick([3.14159265358979, 3, 0, -1, self.uniform(-10, 10, self.digits()),
                              self.uniform(-1e6, 1e6)])
        if roll < 8:
            return self.pick(HOSTILE_NUMBERS)
        return self.pick(WRONG_FOR_NUMBER)

    def args(self, params, mode):
        edate = self.chance(0.3)
        args = {}
        outputs = OUTPUTS.get(self.member, set())
        for name, kind in params:
            if name in outputs and self.chance(0.6):
                continue  # an output left to start from its empty value
            if mode == "ordinary":
                args[name] = self.ordinary(name, kind, edate)
            elif mode == "random":
                roll = self.below(10)
                if roll < 2:
                    continue
                args[name] = self.ordinary(name, kind, edate) if roll < 6 else self.hostile(name, kind)
            else:
                args[name] = self.ordinary(name, kind, edate)
        if mode == "hostile" and params:
            for _ in range(self.pick([1, 1, 1, 2, 3])):
                name, kind = self.pick(params)
                args[name] = self.hostile(name, kind)
        return args

    def oddity(self, params):
        """A request that is wrong as a request, or an unusual way of writing a right one."""
        member = self.member
        roll = self.below(12)
        args = self.args(params, "ordinary")
        if roll == 0 and params:
            name, kind = self.pick(params)
            recased = self.pick([name.lower(), name.upper(), name.swapcase()])
            value = args.pop(name, None)
            args[recased] = value if value is not None else self.ordinary(name, kind, False)
            return {"member": member, "args": args}
        if roll == 1:
            args[self.pick(["nope", "", "Pdate2", "\u00e9", "args", "member", "0", "result"])] = 1
            return {"member": member, "args": args}
        if roll == 2:
            return {"member": self.pick([member.lower(), member.upper()]), "args": args}
        if roll == 3:
            return {"member": member, "args": args, "put": {"Pie": self.pie_value()}}
        if roll == 4:
            return {"member": member, "args": self.pick([[], "x", 1, None, True])}
        if roll == 5:
            return {"member": member, "args": args, "put": self.pick(
                [[], "x", {"pie": 2}, {"PIE": "NaN"}, {"Nope": 1}, {"Wipe": 1}, {}])}
        if roll == 6:
            return {"member": member, "args": args, "extra": self.pick([1, "x", None])}
        if roll == 7:
            return {"member": member}
        if roll == 8:
            return {"member": member, "args": {}}
        if roll == 9:
            line = json.dumps({"member": member, "args": args}, ensure_ascii=False)
            return self.pick([line[:-1], line + "}", line.replace(":", "=", 1), "{" + line,
                              line.replace('"member"', "member", 1), "[" + line + "]",
                              line.replace('"', "'"), "NaN", "null", "42", '"' + member + '"',
                              '{"member": 1}', '{"member": null}', '{"args": {}}'])
        if roll == 10:
            name = self.pick(params)[0] if params else "x"
            return ('{"member": "%s", "args": {"%s": %s}}' % (
                member, name, self.pick(["NaN", "Infinity", "-Infinity", "1e400", "-1e400",
                                         "1e-400", "0x10", "+1", ".5", "01", "1.", "-", "--1"])))
        return {"member": member, "args": args}

    def pie_request(self):
        roll = self.below(10)
        if roll < 3:
            return {"member": "Pie"}
        if roll < 7:
            return {"member": "Pie", "put": {"Pie": self.pie_value()}}
        if roll < 8:
            return {"member": self.pick(["pie", "PIE", "pIE"]),
                    "put": {self.pick(["Pie", "pie", "PIE"]): self.pie_value()}}
        if roll < 9:
            return {"member": "Pie", "args": self.pick(
                [{}, {"value": 1}, {"Pie": 1}, {"x": "NaN"}, [], "x"])}
        return self.oddity([])

    def request(self, params):
        if self.member == "Pie":
            return self.pie_request()
        roll = self.below(20)
        if roll < 10:
            body = {"member": self.member, "args": self.args(params, "ordinary")}
        elif roll < 16:
            body = {"member": self.member, "args": self.args(params, "hostile")}
        elif roll < 18:
            body = {"member": self.member, "args": self.args(params, "random")}
        else:
            body = self.oddity(params)
        return body


def is_reproducible(line):
    """Whether a request line stays clear of what the recording must not hold."""
    if "\0" in line or "\\u0000" in line or len(line.encode("utf-8")) >= MAX_LINE_BYTES:
        return False
    if not line.strip():
        return False  # autocall answers no blank line
    try:
        request = json.loads(line)
    except ValueError:
        return True
    if isinstance(request, dict) and isinstance(request.get("args"), dict):
        for name, value in request["args"].items():
            if name.lower() == "userealtime" and value == "Y":
                return False
    return True


def requests(member, count=DEFAULT_COUNT, seed=DEFAULT_SEED):
    """The member's request lines, in order."""
    params = dict(MEMBERS)[member]
    maker = Maker(member, seed)
    lines = []
    while len(lines) < count:
        body = maker.request(params)
        line = body if isinstance(body, str) else json.dumps(body, ensure_ascii=False)
        if is_reproducible(line):
            lines.append(line)
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--member", choices=MEMBER_NAMES, action="append",
                        help="only this member (repeatable); all by default")
    parser.add_argument("--count", type=int, default=DEFAULT_COUNT)
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    options = parser.parse_args()
    out = sys.stdout
    for member in options.member or MEMBER_NAMES:
        for line in requests(member, options.count, options.seed):
            out.write(line + "\n")


if __name__ == "__main__":
    main()
