#!/usr/bin/python3
"""Uses nuvari.py: the day number of a date, the Sun and the Moon at a place, and a planet.

Run it with the component layer on the loader's path and the server registered:
    /usr/bin/python3 examples/python/example.py
"""
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nuvari  # noqa: E402

# 42.5 degrees north, 89.03 degrees west, on North American central standard time (UTC-6).
LAT, LON, ZONE = 42.5, -89.03, -6
DATE, NOON = datetime.date(1997, 12, 23), datetime.time(12, 0)

number = nuvari.day_number(DATE)
print("day number of %s: %.1f" % (DATE.isoformat(), number))
print("calendar date of day number %.1f: %s" % (number, tuple(nuvari.calendar_date(number))))

sun = nuvari.sun(DATE, NOON, LAT, LON, ZONE)
print("Sun: right ascension %s, declination %s, distance %.5f au"
      % (sun.apparent_ra, sun.apparent_dec, sun.distance_au))
print("sunrise:%s (azimuth%s)" % (sun.sunrise, sun.sunrise_azimuth))
print("sunset:%s (azimuth%s)" % (sun.sunset, sun.sunset_azimuth))

moon = nuvari.moon("1997-12-23", "12:00", LAT, LON, ZONE)
print("Moon: right ascension %s, declination %s, %.3f%% lit, rises%s UT, sets%s UT"
      % (moon.ra, moon.dec, moon.phase_percent, moon.moonrise_ut, moon.moonset_ut))

jupiter = nuvari.planet("Jupiter", DATE, NOON, ZONE)
print("Jupiter: right ascension %s, declination %s, magnitude %.3f"
      % (jupiter.ra, jupiter.dec, jupiter.magnitude))

# The midnight Sun: at 78 degrees north in June the Sun neither rises nor sets.
polar = nuvari.sun("2024-06-21", "12:00", 78.0, 15.6, 2)
print("at 78 N on 2024-06-21 the sunrise is", polar.sunrise)

try:
    nuvari.planet(9, DATE, NOON, ZONE)
except nuvari.NuvariError as error:
    print("planet 9 refused: code 0x%08X: %s" % (error.code & 0xFFFFFFFF, error.description))
