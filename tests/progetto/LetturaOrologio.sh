#!/usr/bin/env bash
# The program reads the wall clock only through dataora::Adesso (src/platform/DataOra.cpp), which
# the tests set; no other code of the program, its tools or its tests asks the system for the date
# or time, whose answer would change with the day the tests run on. The search first runs over
# planted readings, each of which it must find, and over look-alikes it must leave alone.
#   LetturaOrologio.sh SOURCE_DIR
set -uo pipefail
radice=${1:?usage: LetturaOrologio.sh SOURCE_DIR}
export LC_ALL=C

# Qt's, the C library's and std::chrono's readings. With this toolchain high_resolution_clock
# is the system clock; time() reads it whatever it is given (time(&t), time(nullptr)).
letture='QDateTime::currentDateTime|QDate::currentDate|QTime::currentTime|currentM?Secs(SinceEpoch)?\b'
letture+='|(system|high_resolution)_clock|\b(utc|tai|gps|file)_clock::now'
letture+='|\b(localtime|gmtime|gettimeofday|timespec_get|ftime)(_r)?\s*\('
letture+='|(^|[^.>:[:alnum:]_])(std::|::)?time\s*\(\s*[^)[:space:]]|CLOCK_(REALTIME|TAI)'
# SQLite's, in any case: 'now', the CURRENT_ values, and the functions that take "now" when
# given no time, within a text (date(), datetime(), strftime('%s')...).
letture_sql="'now'|\\bcurrent_(timestamp|date|time)\\b"
letture_sql+='|"[^"]*[^.>:[:alnum:]_](date|time|datetime|julianday|unixepoch)\s*\(\s*\)'
letture_sql+="|\\bstrftime\\s*\\(\\s*'[^']*'\\s*\\)"
# A test that gives "now" back must give the tests' own, never the machine's clock.
invalido='(QDateTime\s*(\(\s*\)|\{\s*\})|\{\s*\})'
rilasci="Imposta_(Orologio|Adesso)\\s*\\(\\s*$invalido\\s*\\)|AdessoTemporaneo\\s+[[:alnum:]_]+\\s*[({]\\s*$invalido\\s*[)}]"

# The readings in the tree at $1 outside DataOra.cpp, and the tests there that give the clock back.
letture_fuori() {
  (cd "$1" && {
    grep -rnE --include='*.cpp' --include='*.h' "$letture" src tools tests
    grep -rniE --include='*.cpp' --include='*.h' "$letture_sql" src tools tests
  } | grep -v '^src/platform/DataOra\.cpp:')
}
rilasci_in() { (cd "$1" && grep -rnE --include='*.cpp' --include='*.h' "$rilasci" tests); }

piantate=(
  'time_t t; time(&t);'
  'const std::time_t t = std::time(nullptr);'
  'const auto t = ::time(NULL);'
  'const auto t = std::chrono::high_resolution_clock::now();'
  'const auto t = std::chrono::system_clock::now();'
  'const auto t = std::chrono::utc_clock::now();'
  'QDateTime::currentDateTimeUtc();'
  'QDateTime::currentMSecsSinceEpoch();'
  'localtime_r(&t, &tm);'
  'clock_gettime(CLOCK_REALTIME_COARSE, &ts);'
  'timespec_get(&ts, TIME_UTC);'
  'q.exec(QStringLiteral("SELECT date('"'now'"')"));'
  'q.exec(QStringLiteral("SELECT datetime('"'NOW'"', '"'localtime'"')"));'
  'q.exec(QStringLiteral("SELECT strftime('"'%s'"', '"'now'"')"));'
  'q.exec(QStringLiteral("SELECT strftime('"'%Y'"')"));'
  'q.exec(QStringLiteral("INSERT INTO T VALUES (CURRENT_TIMESTAMP)"));'
  'q.exec(QStringLiteral("CREATE TABLE T (D TEXT DEFAULT current_date)"));'
  'q.exec(QStringLiteral("SELECT julianday()"));'
  'q.exec(QStringLiteral("SELECT DATE()"));'
)
rilasci_piantati=(
  'dataora::Imposta_Orologio(QDateTime{});'
  'dataora::Imposta_Orologio(QDateTime());'
  'dataora::Imposta_Orologio({});'
  'PuntiProvaAmbiente::Imposta_Adesso( QDateTime{} );'
  'const prova::AdessoTemporaneo adesso{QDateTime()};'
)
innocue=(
  'const int m = t.time().hour() * 60 + quotazione->time().minute();'
  'const QTime ora = QTime(10, 0); t.setTime(ora); const QDateTime d = QDateTime();'
  'const qint64 g = data.toJulianDay(); const auto t0 = std::chrono::steady_clock::now();'
  'q.exec(QStringLiteral("SELECT DATA, ORA FROM TF5M WHERE DATA = ?"));'
  'dataora::Imposta_Orologio(prova::Adesso_Prova()); const QString now = QStringLiteral("now");'
  'void date() { QCOMPARE(d.time(), QTime()); }'
  'const prova::AdessoTemporaneo adesso(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));'
)
prova=$(mktemp -d) || exit 1
trap 'rm -rf "$prova"' EXIT
mkdir -p "$prova/src/platform" "$prova/src/shell" "$prova/tools/piantato" "$prova/tests/piantata"
echo 'QDateTime Adesso() { return QDateTime::currentDateTime(); }' > "$prova/src/platform/DataOra.cpp"
# Where a line is planted: a reading anywhere in the program, its tools and its tests, sources
# and headers; a test giving the clock back among the tests.
ovunque=(src/shell/Piantata.cpp src/platform/DataOra.h tools/piantato/main.cpp tools/piantato/Piantata.h
         tests/piantata/PiantataTest.cpp tests/piantata/Piantata.h)
nei_test=(tests/piantata/PiantataTest.cpp tests/piantata/Piantata.h)
# Each line planted alone at each of the places named before "--" must be found ($1 "trovata")
# or left alone.
sfuggite=0
pianta() {
  local atteso=$1 riga trovata posto
  local -a posti=()
  shift
  while [ "$1" != -- ]; do posti+=("$1"); shift; done
  shift
  for posto in "${posti[@]}"; do
    for riga in "$@"; do
      echo "    $riga" > "$prova/$posto"
      trovata=$([ -n "$(letture_fuori "$prova")$(rilasci_in "$prova")" ] && echo trovata || echo lasciata)
      rm -f "$prova/$posto"
      if [ "$trovata" != "$atteso" ]; then
        echo "the search is wrong ($trovata, not $atteso) in $posto: $riga"
        sfuggite=$((sfuggite + 1))
      fi
    done
  done
}
pianta trovata "${ovunque[@]}" -- "${piantate[@]}"
pianta trovata "${nei_test[@]}" -- "${rilasci_piantati[@]}"
pianta lasciata "${ovunque[@]}" -- "${innocue[@]}"
[ "$sfuggite" -eq 0 ] || exit 1

cd "$radice" || exit 1
if [ -z "$(grep -nE "$letture" src/platform/DataOra.cpp)" ]; then
  echo "no reading of the clock in src/platform/DataOra.cpp: the search finds nothing where it must"
  exit 1
fi
trovate=$(letture_fuori .)
if [ -n "$trovate" ]; then
  echo "the wall clock read outside dataora::Adesso:"
  echo "$trovate"
  exit 1
fi
trovati=$(rilasci_in .)
if [ -n "$trovati" ]; then
  echo "a test gives the clock back to the machine:"
  echo "$trovati"
  exit 1
fi
echo "the wall clock is read in src/platform/DataOra.cpp alone"
