#!/usr/bin/env bash
# The program reads the wall clock only through dataora::Adesso (src/platform/DataOra.cpp), which
# the tests set; no other code of the program, its tools or its tests asks the system for the date
# or time, whose answer would change with the day the tests run on.
#   LetturaOrologio.sh SOURCE_DIR
set -uo pipefail
radice=${1:?usage: LetturaOrologio.sh SOURCE_DIR}
cd "$radice" || exit 1

letture='QDateTime::currentDateTime|QDate::currentDate|QTime::currentTime|currentM?Secs(SinceEpoch)?\b|system_clock|\b(localtime|gmtime|gettimeofday)(_r)?\s*\(|std::time\s*\(|\btime\s*\(\s*(nullptr|NULL|0)\s*\)|CLOCK_REALTIME'
trovate=$(grep -rnE --include='*.cpp' --include='*.h' "$letture" src tools tests | grep -v '^src/platform/DataOra\.cpp:')
if [ -z "$(grep -nE "$letture" src/platform/DataOra.cpp)" ]; then
  echo "no reading of the clock in src/platform/DataOra.cpp: the search finds nothing where it must"
  exit 1
fi
if [ -n "$trovate" ]; then
  echo "the wall clock read outside dataora::Adesso:"
  echo "$trovate"
  exit 1
fi
# A test that gives "now" back gives the tests' own, never the machine's clock.
rilasci=$(grep -rnE --include='*.cpp' --include='*.h' 'Imposta_Orologio\((QDateTime\(\)|\{\})\)' tests)
if [ -n "$rilasci" ]; then
  echo "a test gives the clock back to the machine:"
  echo "$rilasci"
  exit 1
fi
echo "the wall clock is read in src/platform/DataOra.cpp alone"
