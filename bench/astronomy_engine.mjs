#!/usr/bin/env node
// Astronomy Engine's JavaScript edition (the npm package `astronomy-engine`, on Node.js) on the
// instants of bench_peers' planets: call k is day k % 366 from 1997 December 1 at k % 24 hours
// and 30 minutes local time, six hours west of Greenwich, and planet 1 + k % 8 (Mercury, Venus,
// Mars, Jupiter, Saturn, Uranus, Neptune, Pluto). Times, per call, the median of 9 repetitions:
//   one planet: the apparent geocentric equatorial place of date (Equator with aberration),
//     the instant made from its date at each call;
//   one planet with its illumination (magnitude, phase angle), as CalcPlanets gives them too;
//   the eight planets at one instant: call k's instant, each planet's place.
// Run where the package is installed, for example:
//   npm install --prefix build/astronomy-engine astronomy-engine@2.1.19
//   NODE_PATH=build/astronomy-engine/node_modules node bench/astronomy_engine.mjs
// (or run it from build/astronomy-engine, where the package is found beside it).
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(path.join(process.cwd(), "index.js"));
const Astronomy = require("astronomy-engine");

const kDays = 366;
const kHours = 24;
const kBodies = [
  Astronomy.Body.Mercury, Astronomy.Body.Venus, Astronomy.Body.Mars, Astronomy.Body.Jupiter,
  Astronomy.Body.Saturn, Astronomy.Body.Uranus, Astronomy.Body.Neptune, Astronomy.Body.Pluto,
];
const kFirstDay = Date.UTC(1997, 11, 1);
const kZoneHours = 6;
// Any observer: the geocentric place does not take it, but Equator asks for one.
const kObserver = new Astronomy.Observer(42.41, -89.03, 0);

function InstantOf(k) {
  const hours = (k % kDays) * 24 + (k % kHours) + kZoneHours + 0.5;
  return new Date(kFirstDay + hours * 3600e3);
}

let sink = 0;

function OnePlanet(k) {
  const time = Astronomy.MakeTime(InstantOf(k));
  const place = Astronomy.Equator(kBodies[k % 8], time, kObserver, true, true);
  sink += place.ra + place.dec;
}

function OnePlanetWithIllumination(k) {
  const time = Astronomy.MakeTime(InstantOf(k));
  const body = kBodies[k % 8];
  const place = Astronomy.Equator(body, time, kObserver, true, true);
  const light = Astronomy.Illumination(body, time);
  sink += place.ra + place.dec + light.mag + light.phase_angle;
}

function EightPlanets(k) {
  const time = Astronomy.MakeTime(InstantOf(k));
  for (const body of kBodies) {
    const place = Astronomy.Equator(body, time, kObserver, true, true);
    sink += place.ra + place.dec;
  }
}

// Nanoseconds per call of f over calls k = 0, 1, ..., running for about `seconds`.
function Time(f, seconds) {
  let calls = 0;
  const start = process.hrtime.bigint();
  const end = start + BigInt(Math.round(seconds * 1e9));
  let now = start;
  while (now < end) {
    for (let i = 0; i < 256; ++i) f(calls++);
    now = process.hrtime.bigint();
  }
  return Number(now - start) / calls;
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const cases = [
  ["one planet (Equator)", OnePlanet],
  ["one planet with illumination", OnePlanetWithIllumination],
  ["eight planets at one instant", EightPlanets],
];
for (const [, f] of cases) Time(f, 0.5);  // the compiler's warm-up
const results = new Map(cases.map(([name]) => [name, []]));
for (let repetition = 0; repetition < 9; ++repetition) {
  for (const [name, f] of cases) results.get(name).push(Time(f, 0.2));
}
for (const [name] of cases) {
  console.log(`${name}: ${(Median(results.get(name)) / 1000).toFixed(2)} us per call`);
}
if (Number.isNaN(sink)) console.log("(not a number in the results)");
