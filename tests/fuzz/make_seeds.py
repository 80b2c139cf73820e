#!/usr/bin/env python3
"""Writes the seed corpora of fuzz_fields, fuzz_element_file, fuzz_invoke and fuzz_almanac.

The seeds follow the input layouts described at the top of fields_fuzz.cpp, invoke_fuzz.cpp and
almanac_fuzz.cpp;
the members and parameters of the invoke seeds are read from library/face/type_library.cpp, so
rerun this after a change of either layout:  tests/fuzz/make_seeds.py
"""
import pathlib
import re
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# ---- fuzz_fields: flags, Ptz, clock, then texts separated by '|'.

def fields_seed(texts, ptz=6.0, edate=False, realtime=False, wide=False, clock=None):
    flags = (1 if edate else 0) | (2 if realtime else 0) | (4 if wide else 0) | (8 if clock else 0)
    head = bytes([flags]) + struct.pack("<d", ptz) + struct.pack("<5h", *(clock or (0,) * 5))
    body = "|".join(texts)
    return head + (body.encode("utf-16-le") if wide else body.encode("latin-1"))


def fields_seeds():
    write("fields", "month_first", fields_seed(["12/23/1997", "12:15", "N", " 1997 ", "-3.5"]))
    write("fields", "day_first_west", fields_seed(["23/12/1997", "23:59", "N"], -5.0, edate=True))
    write("fields", "next_day", fields_seed(["12/31/1999", "22:30", "N"], 6.0))
    write("fields", "clock", fields_seed(["", "", "Y"], 6.0, realtime=True,
                                         clock=(12, 31, 1999, 23, 59)))
    write("fields", "wide", fields_seed(["02/29/2000", "00:00", "\u0663", "\u00e9t\u00e9"],
                                        -0.5, wide=True))
    write("fields", "not_numbers", fields_seed(["1e5", "0x10", "+.", "1.2.3", "\t7", "."],
                                               float("nan")))
    write("fields", "long_numbers", fields_seed(["0." + "0" * 330 + "5", "9" * 400,
                                                "32767.5", "-32768.5", "  +.5  "],
                                               float("inf")))


# ---- fuzz_element_file: the delivered file and variants of its layout.

def element_file_seeds():
    delivered = (ROOT / "data" / "Planet.dat").read_bytes()
    write("element_file", "delivered", delivered)
    write("element_file", "crlf_tabs", delivered.replace(b"\n", b"\r\n").replace(b", ", b",\t"))
    write("element_file", "truncated", delivered[: len(delivered) // 2])
    write("element_file", "quoted_numbers",
          delivered.replace(b", 0,", b', "0",').replace(b'"Venus"', b'"Ve, nus"'))
    write("element_file", "exponents", delivered.replace(b"0.000", b"1e-3*").replace(b"*", b""))
    write("element_file", "bad_field", delivered.replace(b"6.728", b"6.7.28"))
    # Larger than the reader's buffer on the stack: the records after 9000 blank lines.
    write("element_file", "past_stack_buffer", b"\n" * 9000 + delivered)


# ---- fuzz_invoke: late-bound calls of the members with ordinary values.

def members():
    source = (ROOT / "library" / "face" / "type_library.cpp").read_text()
    params = {}
    for name, body in re.findall(r"constexpr ParamRow (\w+)\[\] = \{(.*?)\};", source, re.S):
        params[name] = re.findall(r'\{"(\w+)", (\w+)\}', body)
    rows = []
    table = re.search(r"constexpr MemberRow kMembers\[\] = \{(.*?)\n\};", source, re.S).group(1)
    for name, kind, plist in re.findall(r'\{\s*"(\w+)",\s*(\w+),\s*[^,]+,\s*\w+,\s*(\w+|\{\})',
                                        table):
        rows.append((name, kind, params.get(plist, [])))
    return rows


VALUES = {
    "Pdate": "12/23/1997", "Ptime": "12:15", "PWE": "W", "PSTD": "S", "userealtime": "N",
    "planet": "JUP", "ClearFlag": "Y", "Pyear": "2000", "Pmonth": "1", "Pday": "1.5",
    "plonz": 89.03, "Lng": 89.03, "Ptz": 6.0, "Platz": 42.41, "IP": 4, "edate": 0,
    "Jday": 23.5, "jmonth": 12, "jyear": 1997, "DJD": 35786.0, "tim": 12.25, "yr": 1997, "mn": 12,
    "dy": 23.5, "sw2": 1.0, "RAhours": 5.0, "RAminutes": 55.0, "RAseconds": 10.0,
    "DECdegrees": 7.0, "DECminutes": 24.0, "DECseconds": 25.0, "EPOCH": 1950.0, "w": 0.5,
    "x": 180.0, "h": 5.0, "MR": 30.0, "d": 20.0, "MD": 10.0, "s": 1, "U": 0, "value": 3.0,
    "Flag0": 1.0, "hah": 2.0, "ham": 30.0, "has": 0.0, "decd": 20.0, "decm": 10.0, "DecS": 5.0,
}


def text(value):
    data = value.encode("latin-1")
    return bytes([len(data)]) + data


def argument(name, vtype, overrides):
    value = overrides.get(name, VALUES.get(name))
    if vtype == "T":
        return b"\x00\x00" + bytes(8) + text(value or "")
    if vtype == "D":
        return b"\x00\x00" + struct.pack("<d", float(value or 0))
    if vtype == "F":
        return b"\x00\x00" + struct.pack("<f", float(value or 0)) + bytes(4)
    return b"\x00\x00" + struct.pack("<h", int(value or 0)) + bytes(6)


def invoke_call(index, params, named=False, flags=0, pointer_bits=0, overrides={}):
    """One call of member `index`: its own kind, the declared count, every argument by
    reference of its declared type; all positional, or all named in parameter order."""
    out = bytes([index, flags, 0, 1 if named else 0, pointer_bits])
    if named:
        out += bytes(max(len(params) - 1, 0))  # the shuffle bytes: 0 keeps the order
    for name, vtype in params:
        out += argument(name, vtype, overrides)
    if named:
        out += bytes(len(params))  # every identifier selector: the right index
    return out


def invoke_seeds():
    rows = members()
    for index, (name, kind, params) in enumerate(rows):
        suffix = {"kGet": "_get", "kPut": "_put"}.get(kind, "")
        write("invoke", name + suffix, invoke_call(index, params))
    by_name = {name: (i, params) for i, (name, kind, params) in enumerate(rows)}
    for name in ("CalcSun", "CalcPlanets", "CalcMoon", "RiseSet"):
        i, params = by_name[name]
        write("invoke", name + "_named", invoke_call(i, params, named=True))
    # Pie put to another value, then a call that uses it, then Pie read back.
    put = invoke_call(1, rows[1][2])
    write("invoke", "Pie_then_CalcSun", put + invoke_call(*by_name["CalcSun"]) + invoke_call(0, []))
    # Pie put to values the theories cannot use, then each ephemeris.
    for label, value in (("nan", float("nan")), ("huge", 1e300), ("minus_infinity", float("-inf"))):
        calls = invoke_call(1, rows[1][2], overrides={"value": value})
        for name in ("CalcSun", "CalcPlanets", "CalcMoon"):
            calls += invoke_call(*by_name[name])
        write("invoke", "Pie_" + label + "_then_ephemerides", calls)
    # A call with null result, exception and argument-error pointers that fails.
    i, params = by_name["CalcPlanets"]
    write("invoke", "CalcPlanets_fails_without_pointers",
          invoke_call(i, params, pointer_bits=0x0E, overrides={"IP": 9}))


# ---- fuzz_almanac: a member, three numbers, an int16, a date, then a zone name or a file.

def almanac_seed(member, latitude=41.88, longitude=-87.63, seconds=1805500800.0, second=0.0,
                 third=0.0, number=0, date=(2027, 3, 20), rest=b""):
    return (bytes([member]) + struct.pack("<5d", latitude, longitude, seconds, second, third)
            + struct.pack("<hhBB", number, date[0], date[1], date[2]) + rest)


def almanac_seeds():
    chicago = b"America/Chicago"
    write("almanac", "position_moon", almanac_seed(0, number=1))
    write("almanac", "horizontal_refracted", almanac_seed(1, number=3))
    write("almanac", "sun_day_chicago", almanac_seed(2, rest=chicago))
    write("almanac", "moon_day_tromso", almanac_seed(2, 69.65, 18.96, number=1,
                                                     date=(2027, 6, 13), rest=b"Europe/Oslo"))
    write("almanac", "sun_day_pole", almanac_seed(2, 90.0, 0.0, date=(2027, 3, 20)))
    write("almanac", "star_day", almanac_seed(3, second=6.75, third=-16.7, rest=chicago))
    write("almanac", "days_lord_howe", almanac_seed(4, -31.55, 159.08, number=5,
                                                    date=(2027, 4, 3), rest=b"Australia/Lord_Howe"))
    write("almanac", "phases", almanac_seed(5, second=60.0))
    write("almanac", "seasons", almanac_seed(6, second=366.0))
    write("almanac", "phenomena_mercury", almanac_seed(7, second=120.0, number=2))
    write("almanac", "charts", almanac_seed(8, second=5.5, third=-30.0, number=6))
    write("almanac", "day_number", almanac_seed(8, second=46000.25, number=2))
    write("almanac", "zone_not_in_database", almanac_seed(9, rest=b"Nowhere/At_All"))
    write("almanac", "out_of_range", almanac_seed(2, float("nan"), 1e300, date=(1599, 13, 40)))
    write("almanac", "element_file", almanac_seed(10, rest=(ROOT / "data" / "Planet.dat").read_bytes()))


if __name__ == "__main__":
    fields_seeds()
    element_file_seeds()
    invoke_seeds()
    almanac_seeds()
