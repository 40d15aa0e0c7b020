# Fails when a test uses QtTest's verdict macros (QVERIFY*, QCOMPARE*,
# QTRY_*, QFAIL, QSKIP, QEXPECT_FAIL): every test program here is a Google Test program, which never
# reads QtTest's log, so a failed QtTest verdict only leaves the function and
# the test passes. Waits are Google Test assertions over QTest::qWaitFor.
# Run as: cmake -DROOT=<source> -P this
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/examples/*.cpp")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "(^|[^A-Za-z0-9_])(QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*|QTRY_[A-Z_]+|QFAIL|QSKIP|QEXPECT_FAIL)[ ]*\\(")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND found "${file}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "QtTest verdicts in Google Test programs (they never fail a test):\n  ${lines}")
endif()
