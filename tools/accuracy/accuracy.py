#!/usr/bin/python3
"""Writes docs/accuracy.md and its plots: nuvari's Sun, Moon and planets, and its rising and
setting times, against the modern ephemeris of PyEphem (Debian's python3-ephem), through the
built autocall (one process, many request lines).

    /usr/bin/python3 tools/accuracy/accuracy.py --build build/dev

Like is compared with like:
- Positions: the library's apparent geocentric place of date (CalcSun ApparentRA and
  ApparentDeclination, CalcPlanets Ra and Declination, CalcMoon RaMoon and DecMoon) against
  ephem's g_ra and g_dec, its apparent geocentric place of date (nutation, aberration, light
  time). The Moon is geocentric on both sides.
- Time scale: the library takes its UT instant as the time of its theories (no UT to TT
  correction). "Same UT" compares both at the same universal time, as a user sees it; "theory"
  gives ephem the instant whose TT is the library's instant, which isolates the theory.
- ephem's dates count days from 1899 December 31 12h, exactly the library's day number.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

import ephem
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PROG_ID = "nuvari2.nuvari1"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ARCSEC = 180 / math.pi * 3600

PLANETS = [(1, "Mercury", ephem.Mercury), (2, "Venus", ephem.Venus), (3, "Mars", ephem.Mars),
           (4, "Jupiter", ephem.Jupiter), (5, "Saturn", ephem.Saturn), (6, "Uranus", ephem.Uranus),
           (7, "Neptune", ephem.Neptune), (8, "Pluto", ephem.Pluto)]

# name, latitude (north +), longitude (east +), zone hours west positive (standard time)
CITIES = [("Reykjavik", 64.1466, -21.9426, 0), ("London", 51.5074, -0.1278, 0),
          ("Cairo", 30.0444, 31.2357, -2), ("Moscow", 55.7558, 37.6173, -3),
          ("New Delhi", 28.6139, 77.2090, -5.5), ("Tokyo", 35.6762, 139.6503, -9),
          ("Sydney", -33.8688, 151.2093, -10), ("Cape Town", -33.9249, 18.4241, -2),
          ("Buenos Aires", -34.6037, -58.3816, 3), ("New York", 40.7128, -74.0060, 5),
          ("Chicago", 41.8781, -87.6298, 6), ("Honolulu", 21.3069, -157.8583, 10)]
STARS = ["Sirius", "Vega", "Arcturus", "Rigel", "Betelgeuse", "Aldebaran", "Spica", "Antares"]


# ---- calling the library -------------------------------------------------------------------

def call_library(build, requests):
    autocall = os.path.join(build, "bin", "autocall")
    folder = tempfile.mkdtemp(prefix="nuvari-accuracy-")
    try:
        os.chmod(folder, 0o700)
        env = dict(os.environ, COMPONENT_REGISTRY=os.path.join(folder, "registry"))
        subprocess.run([os.path.join(build, "bin", "regcomponent"),
                        os.path.join(build, "lib", "libnuvari.so")], env=env, check=True,
                       capture_output=True)
        text = "".join(json.dumps(r) + "\n" for r in requests)
        done = subprocess.run([autocall, PROG_ID], env=env, input=text, capture_output=True,
                              text=True, check=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    responses = [json.loads(line) for line in done.stdout.splitlines()]
    assert len(responses) == len(requests)
    return responses


def date_fields(d):
    """MM/DD/YYYY and HH:MM of an ephem date (UT), rounded to the minute."""
    y, mo, day, h, mi, s = ephem.Date(round(d * 1440) / 1440).tuple()
    return "%02d/%02d/%04d" % (mo, day, y), "%02d:%02d" % (h, round(mi + s / 60))


def sexagesimal(text, separators):
    """'-15°27'23"' or '18 08 30' or '21h33m05s' to a signed decimal value."""
    sign = -1 if text.strip().startswith("-") else 1
    for sep in separators:
        text = text.replace(sep, " ")
    parts = [abs(float(p)) for p in text.split()]
    return sign * (parts[0] + parts[1] / 60 + parts[2] / 3600)


def clock_minutes(text):
    """' 7h 23m 40s' or '05:20' or ' 7h 9m' to minutes of the day."""
    for sep in "hms:":
        text = text.replace(sep, " ")
    parts = [float(p) for p in text.split()]
    return parts[0] * 60 + parts[1] + (parts[2] / 60 if len(parts) > 2 else 0)


def wrap_minutes(m):
    return (m + 720) % 1440 - 720


# ---- positions -----------------------------------------------------------------------------

def position_run(build):
    start, end = ephem.Date("1900/1/1"), ephem.Date("2100/12/31")
    instants = []
    d = float(start)
    while d < end:
        instants.append(round(d * 1440) / 1440)
        d += 9.87  # walks through the times of day
    requests, keys = [], []
    for d in instants:
        pdate, ptime = date_fields(d)
        base = {"Pdate": pdate, "Ptime": ptime, "Ptz": 0}
        requests.append({"member": "CalcSun", "args": dict(base, PWE="E", PSTD="S")})
        keys.append(("Sun", d))
        requests.append({"member": "CalcMoon", "args": dict(base, PWE="E")})
        keys.append(("Moon", d))
        for ip, name, _ in PLANETS:
            requests.append({"member": "CalcPlanets", "args": dict(base, IP=ip)})
            keys.append((name, d))
    responses = call_library(build, requests)
    bodies = {"Sun": ephem.Sun, "Moon": ephem.Moon}
    bodies.update({name: cls for _, name, cls in PLANETS})
    rows = {}
    for (name, d), resp in zip(keys, responses):
        a = resp["args"]
        if name == "Sun":
            ra = sexagesimal(a["ApparentRA"], " ") * 15
            dec = sexagesimal(a["ApparentDeclination"], " ")
        elif name == "Moon":
            ra = sexagesimal(a["RaMoon"], "hms") * 15
            dec = sexagesimal(a["DecMoon"], "°'\"")
        else:
            ra = sexagesimal(a["Ra"], "hms") * 15
            dec = sexagesimal(a["Declination"], "°'\"")
            mag = a["Magnitude"]
        ra, dec = math.radians(ra), math.radians(dec)
        entry = {"t": 1900 + (d - float(ephem.Date("1900/1/1"))) / 365.25}
        for label, when in (("ut", d), ("tt", d - ephem.delta_t(ephem.Date(d)) / 86400)):
            body = bodies[name]()
            body.compute(ephem.Date(when))
            dra = wrap_radians(ra - float(body.g_ra)) * math.cos(float(body.g_dec))
            ddec = dec - float(body.g_dec)
            entry[label] = (dra * ARCSEC, ddec * ARCSEC, math.hypot(dra, ddec) * ARCSEC)
            if label == "ut" and name not in ("Sun", "Moon"):
                entry["dmag"] = mag - body.mag
        rows.setdefault(name, []).append(entry)
    return rows


def wrap_radians(x):
    return (x + math.pi) % (2 * math.pi) - math.pi


def stats(values):
    return max(abs(v) for v in values), math.sqrt(sum(v * v for v in values) / len(values))


# ---- rising and setting --------------------------------------------------------------------

def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.pressure = 0  # no refraction model: the horizon below carries the library's 34'
    o.horizon = "-0:34"
    return o


def event_near(o, body, utc_guess, rising, use_center=False):
    """The event nearest a UT guess (ephem date), or None."""
    o.date = utc_guess - 0.5
    try:
        if rising:
            t = o.next_rising(body, use_center=use_center)
        else:
            t = o.next_setting(body, use_center=use_center)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    return float(t)


def riseset_run(build):
    dates = []
    d = float(ephem.Date("2020/1/3"))
    while d < float(ephem.Date("2025/12/31")):
        dates.append(d)
        d += 11
    requests, keys = [], []
    for name, lat, lon, zone in CITIES:
        west = lon < 0
        for d in dates:
            local_noon = d + 0.0  # 0h UT of the date; the local date is its calendar date
            pdate, _ = date_fields(local_noon)
            requests.append({"member": "CalcSun", "args": {
                "Pdate": pdate, "Ptime": "12:00", "plonz": abs(lon), "Ptz": zone, "Platz": lat,
                "PWE": "W" if west else "E", "PSTD": "S"}})
            keys.append(("sun", name, d))
            requests.append({"member": "CalcMoon", "args": {
                "Pdate": pdate, "Ptime": "12:00", "Lng": lon, "Ptz": 0, "Platz": lat,
                "PWE": "E"}})
            keys.append(("moon", name, d))
            for star in STARS:
                s = ephem.star(star)
                s.compute(ephem.Date(d + 0.5))
                rh, rm, rs = split(math.degrees(float(s.g_ra)) / 15)
                sign = -1 if s.g_dec < 0 else 1
                dd, dm, ds = split(abs(math.degrees(float(s.g_dec))))
                requests.append({"member": "RiseSet", "args": {
                    "Lng": -lon, "PSTD": "S", "Pdate": pdate, "Platz": lat, "Ptz": zone,
                    "RAhours": rh, "RAminutes": rm, "RAseconds": rs, "DECdegrees": sign * dd,
                    "DECminutes": sign * dm, "DECseconds": sign * ds}})
                keys.append(("star:" + star, name, d))
    responses = call_library(build, requests)
    city = {c[0]: c for c in CITIES}
    results = {}  # kind -> list of (city, minutes error, greenwich date differs)
    for (kind, name, d), resp in zip(keys, responses):
        _, lat, lon, zone = city[name]
        o = observer(lat, lon)
        a = resp["args"]
        if kind == "sun":
            pairs = [("sunrise", a["Sunrise"], True), ("sunset", a["Sunset"], False)]
            body, offset = ephem.Sun(), zone  # local clock = UT - zone
        elif kind == "moon":
            pairs = [("moonrise", a["Moonrise"], True), ("moonset", a["Moonset"], False)]
            body, offset = ephem.Moon(), 0  # UT on the Greenwich date
        else:
            pairs = [("star rise", a["RiseTime"], True), ("star set", a["setTime"], False)]
            body, offset = ephem.star(kind[5:]), zone
            if a["err1"] != 0:
                continue
        for label, text, rising in pairs:
            if not text or "ERROR" in text or text.startswith("No"):
                continue
            minutes = clock_minutes(text)
            guess = d + (minutes / 60 + offset) / 24  # UT of the library's event
            t = event_near(o, body, guess, rising, use_center=kind.startswith("star"))
            if t is None:
                continue
            error = wrap_minutes((guess - t) * 1440)
            if abs(error) > 120:
                continue  # a different event (no event that day on one side)
            local_date = math.floor(d + 0.5)
            differs = kind != "moon" and math.floor(t + 0.5) != local_date
            if kind.startswith("star") and zone != round(zone):
                label = "star, half-hour zone"  # the zone's fraction moves the minutes
            results.setdefault(label, []).append((name, error, differs))
    return results


def split(x):
    h = math.floor(x)
    m = math.floor((x - h) * 60)
    s = round(((x - h) * 60 - m) * 60, 2)
    return h, m, s


# ---- the hour angle ------------------------------------------------------------------------

def hour_angle_run(build):
    """CalcHourAngle against ephem's local sidereal time, by whether the Greenwich date moves."""
    cases = []
    d = float(ephem.Date("2020/1/1"))
    while d < float(ephem.Date("2022/1/1")):
        for hour in (3, 9, 15, 21):
            cases.append((d, hour))
        d += 7
    requests = []
    for d, hour in cases:
        pdate, _ = date_fields(d)
        requests.append({"member": "CalcHourAngle", "args": {
            "Pdate": pdate, "Ptime": "%02d:00" % hour, "PSTD": "S", "PWE": "W", "Lng": 87.63,
            "Ptz": 6, "RAhours": 6}})
    responses = call_library(build, requests)
    same, moved = [], []
    for (d, hour), resp in zip(cases, responses):
        a = resp["args"]
        got = a["hah"] + a["ham"] / 60 + a["has"] / 3600
        o = ephem.Observer()
        o.lon = "-87.63"
        o.date = ephem.Date(d + (hour + 6) / 24)
        want = (math.degrees(float(o.sidereal_time())) / 15 - 6) % 24
        err = ((got - want + 12) % 24 - 12) * 3600
        (moved if hour + 6 >= 24 else same).append(err)
    return same, moved


# ---- the page ------------------------------------------------------------------------------

def plot_positions(rows, path):
    names = list(rows)
    fig, axes = plt.subplots(len(names), 1, figsize=(9, 2.0 * len(names)), sharex=True)
    for ax, name in zip(axes, names):
        t = [e["t"] for e in rows[name]]
        ax.plot(t, [e["ut"][2] for e in rows[name]], ",", color="tab:blue", label="same UT")
        ax.plot(t, [e["tt"][2] for e in rows[name]], ",", color="tab:orange", label="theory")
        ax.set_ylabel(name + '\n(")')
        ax.grid(alpha=0.3)
    axes[0].legend(loc="upper left", markerscale=20, fontsize="small")
    axes[-1].set_xlabel("year")
    fig.suptitle("Apparent geocentric place: angular distance from PyEphem, arc seconds")
    fig.tight_layout()
    fig.savefig(path, dpi=80)
    plt.close(fig)


def plot_events(events, path):
    labels = list(events)
    fig, ax = plt.subplots(figsize=(9, 4))
    for i, label in enumerate(labels):
        ys = [e[1] for e in events[label]]
        xs = [i + (hash(e[0]) % 100 - 50) / 200 for e in events[label]]
        colours = ["tab:red" if e[2] else "tab:blue" for e in events[label]]
        ax.scatter(xs, ys, s=2, c=colours)
    ax.set_xticks(range(len(labels)), labels)
    ax.set_ylabel("library - PyEphem, minutes")
    ax.set_title("Rising and setting at 12 cities, 2020-2025 (red: Greenwich date differs "
                 "from the local date)")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=80)
    plt.close(fig)


def write_page(rows, events, hour_angle, out):
    images = os.path.join(out, "accuracy")
    os.makedirs(images, exist_ok=True)
    plot_positions(rows, os.path.join(images, "positions.png"))
    plot_events(events, os.path.join(images, "risings.png"))
    lines = ["# Accuracy", "",
             "nuvari against PyEphem %s (VSOP87 planets, ELP2000 Moon), written by "
             "`tools/accuracy/accuracy.py` through the built `autocall`. Every figure below "
             "comes from that run." % ephem.__version__, "",
             "## What is compared", "",
             "- **Places**: the library's apparent geocentric right ascension and declination "
             "of date (CalcSun `ApparentRA`/`ApparentDeclination`, CalcPlanets `Ra`/"
             "`Declination`, CalcMoon `RaMoon`/`DecMoon`) against ephem's apparent geocentric "
             "place of date (`g_ra`, `g_dec`: precession, nutation, aberration, light time). "
             "The Moon is geocentric on both sides. The Sun's texts show whole seconds of time "
             "and of arc, the others whole seconds too, so up to 7.5\" of each error is the "
             "rounding of the text.",
             "- **Time scale**: the library uses the Greenwich instant (UT) as the time of "
             "its theories, which are in ephemeris time: no UT to TT correction (ΔT) is made. "
             "*Same UT* compares both at the same universal time (what a user sees); *theory* "
             "gives ephem the instant whose TT equals the library's instant, which measures "
             "the theories alone.",
             "- **Sampling**: one instant every 9.87 days from 1900 to 2100 (%d per body)."
             % len(rows["Sun"]), "",
             "## Places, 1900-2100", "",
             "Errors in arc seconds; RA errors are multiplied by cos(Dec).", "",
             "| Body | RA max | RA RMS | Dec max | Dec RMS | theory max | theory RMS |",
             "|---|---|---|---|---|---|---|"]
    for name, entries in rows.items():
        ra = stats([e["ut"][0] for e in entries])
        dec = stats([e["ut"][1] for e in entries])
        theory = stats([e["tt"][2] for e in entries])
        lines.append("| %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f |"
                     % (name, ra[0], ra[1], dec[0], dec[1], theory[0], theory[1]))
    lines += ["", "![Angular distance from PyEphem over time, per body](accuracy/positions.png)",
              ""]
    moon = rows["Moon"]
    def window(entries, a, b, key):
        sel = [e[key][2] for e in entries if a <= e["t"] < b]
        return stats(sel)[1]
    lines += ["## Rising and setting", "",
              "Against ephem's rising and setting for the same horizon: 34' of refraction "
              "below the geometric horizon (ephem with no atmosphere of its own), the Sun's "
              "and the Moon's upper limb, stars by their centre; ephem's Moon is topocentric "
              "as the library's rising allows for the parallax. Twelve cities (%s), 2020-2025, "
              "every 11 days; stars: %s. Sunrise and star times are local clock times, moonrise "
              "and moonset Greenwich times on the Greenwich date. Errors in minutes."
              % (", ".join(c[0] for c in CITIES), ", ".join(STARS)), "",
              "| Event | count | max | RMS | max, same date | max, Greenwich date differs |",
              "|---|---|---|---|---|---|"]
    for label, entries in events.items():
        errs = [e[1] for e in entries]
        same = [e[1] for e in entries if not e[2]]
        moved = [e[1] for e in entries if e[2]]
        m, r = stats(errs)
        lines.append("| %s | %d | %.1f | %.1f | %s | %s |" % (
            label, len(errs), m, r, "%.1f" % stats(same)[0] if same else "-",
            "%.1f" % stats(moved)[0] if moved else "-"))
    lines += ["", "![Errors of the rising and setting times](accuracy/risings.png)", ""]
    same, moved = hour_angle
    lines += ["## Known limits", "",
              "- **Hour angle on the local date.** CalcHourAngle takes the sidereal time of "
              "the local date: when the Greenwich time has passed midnight, the hour angle is "
              "one day's sidereal gain early. Measured at Chicago (zone 6, 2020-2021): "
              "%.1f s at most when the Greenwich date is the local one, %.1f s (%.0f min "
              "%.0f s) when it is the next day." % (stats(same)[0], stats(moved)[0],
                                                    stats(moved)[0] // 60,
                                                    stats(moved)[0] % 60),
              "- **Sunrise on the local date.** CalcSun and RiseSet turn sidereal times into "
              "clock times on the local calendar date; when the event's Greenwich date differs "
              "(evenings west of Greenwich, mornings east of it) the time is off by up to about "
              "4 minutes (the table's last column; an event within minutes of Greenwich midnight "
              "can fall on either side, which is the odd large value of the same-date column).",
              "- **The Moon and the time scale.** With no ΔT the Moon, moving about 0.55\" per "
              "second of time, is placed ΔT too late: ΔT was about -3 s in 1900, 64 s in 2000 "
              "and 69 s in 2025, and ephem's extrapolation reaches about 225 s in 2100, so the "
              "same-UT error grows after 2025 (RMS %.0f\" in 1990-2025, %.0f\" in 2060-2100) "
              "while the theory's own error stays near %.0f\" RMS." % (
                  window(moon, 1990, 2025, "ut"), window(moon, 2060, 2101, "ut"),
                  stats([e["tt"][2] for e in moon])[1]),
              "- **The Moon's right ascension and declination** are converted from the true "
              "longitude without the nutation in longitude (up to 17\" along the ecliptic); "
              "`Lmoon` has it.",
              "- **Magnitudes.** Simple per-planet rules in the phase angle from the elements "
              "file's constants; Saturn's from distances and lit fraction only, without the "
              "rings. Largest difference from ephem's magnitudes: %s." % ", ".join(
                  "%s %.2f" % (name, stats([e["dmag"] for e in rows[name]])[0])
                  for _, name, _ in PLANETS),
              "- **Zones of half an hour.** A zone such as New Delhi's (-5.5) moves the "
              "minutes of the clock times by its fraction and keeps the hour whole: RiseSet's "
              "times there (the `star, half-hour zone` row) are as close as in whole-hour "
              "zones, and CalcSun writes \" 7h 15m 12s\".",
              "- **Star times** drop their seconds (up to 1 minute early) and apply the 34' "
              "through the angle at which the path meets the horizon, a first-order step.",
              "",
              "Regenerate with `/usr/bin/python3 tools/accuracy/accuracy.py --build build/dev`.",
              ""]
    with open(os.path.join(out, "accuracy.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "dev"),
                        help="the build folder with bin/autocall and lib/libnuvari.so")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"))
    options = parser.parse_args()
    rows = position_run(options.build)
    events = riseset_run(options.build)
    hour_angle = hour_angle_run(options.build)
    write_page(rows, events, hour_angle, options.out)
    print("accuracy.py: wrote %s" % os.path.join(options.out, "accuracy.md"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
