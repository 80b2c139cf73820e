#!/usr/bin/python3
"""Uses the package nuvari: everyday answers with Python's conventions, and the methods of
nuvari1 by name for their exact texts.

Run it where the package is installed (the package python3-nuvari, or `cmake --install`), with
the server registered for the methods (the package nuvari-runtime registers it):
    /usr/bin/python3 examples/python/example.py
"""
import datetime
import zoneinfo

import numpy

import nuvari
from nuvari import component

# Tonight's moonrise in Berlin: one call for the local day, times on Berlin's clock.
berlin = nuvari.Place(52.52, 13.40, "Europe/Berlin")
moon = nuvari.moon_day(berlin, "2027-01-20")
for event in moon.events:
    print("Berlin 2027-01-20 Moon %-7s %s azimuth %5.1f deg"
          % (event.kind, event.time.isoformat(), event.azimuth_deg))
print("moonrise in Berlin on 2027-01-20:", moon.rise.strftime("%H:%M:%S %Z"))

# The Sun's day in Chicago, with its twilights.
chicago = nuvari.Place(41.88, -87.63, "America/Chicago")
sun = nuvari.sun_day(chicago, "2027-01-01")
for event in sun.events:
    print("Chicago %-17s %s" % (event.kind, event.time.strftime("%H:%M:%S %Z")))

# Where the Moon is now, and over a day in steps of an hour (an array of datetime64, UT).
now = datetime.datetime(2027, 1, 20, 21, 0, tzinfo=zoneinfo.ZoneInfo("Europe/Berlin"))
here = nuvari.position("Moon", now, berlin)
print("Moon at %s: right ascension %.4f h, declination %.4f deg, altitude %.2f deg, %.0f%% lit"
      % (now.isoformat(), here.ra_hours, here.dec_deg, here.altitude_deg,
         100 * here.illuminated_fraction))
hours = numpy.arange("2027-01-20T00", "2027-01-21T00", dtype="datetime64[h]")
track = nuvari.positions("Moon", hours, berlin)
print("Moon highest over Berlin on 2027-01-20 at %s UT, %.1f deg"
      % (track.time[track.altitude_deg.argmax()].astype("datetime64[m]"),
         track.altitude_deg.max()))

# The phases of January 2027 and the seasons of 2027, in UT.
for phase in nuvari.moon_phases("2027-01-01", "2027-02-01"):
    print("%-13s %s" % (phase.kind, phase.time.strftime("%Y-%m-%d %H:%M UT")))
for season in nuvari.seasons(2027):
    print("%-17s %s" % (season.kind, season.time.strftime("%Y-%m-%d %H:%M UT")))

# A naive datetime names no instant.
try:
    nuvari.position("Sun", datetime.datetime(2027, 1, 1, 12, 0))
except ValueError as error:
    print("naive datetime refused:", "attach a zone" in str(error))

# The methods of nuvari1, with their own conventions (west positive, zone 6 west): 42.5 N,
# 89.03 W on central standard time, 1997 December 23.
julian = component.CalcJulian(Jday=23, jmonth=12, jyear=1997, ClearFlag="Y")
print("day number of 1997-12-23: %.1f" % julian.DJD)
out = component.CalcSun(Pdate="12/23/1997", Ptime="12:00", plonz=89.03, Ptz=6, Platz=42.5,
                        PWE="W", PSTD="S")
print("sunrise:%s (azimuth%s)" % (out.Sunrise, out.AzimuthRising))
print("sunset:%s (azimuth%s)" % (out.Sunset, out.AzimuthSetting))
try:
    component.CalcPlanets(Pdate="12/23/1997", Ptime="12:00", Ptz=6, IP=9)
except component.ComponentError as error:
    print("planet 9 refused: code 0x%08X: %s" % (error.code & 0xFFFFFFFF, error.description))
