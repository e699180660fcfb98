// The application title, which captions the error box, from the
// executable's path.
#include <QtTest>

#include "ApplicationTitle.h"

// QtTest runs the private slots as tests and feeds fromExecutablePath once for each row of the
// slot with the same name and "_data".
class ApplicationTitleTest : public QObject {
  Q_OBJECT

 private slots:
  void fromExecutablePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed program") << "/usr/bin/tarvo-bmp" << "tarvo-bmp";
    QTest::newRow("upper case with extension") << "ABC.EXE" << "Abc";
    // The folder goes first, then everything from the first dot, then all but the first character
    // is lowered.
    QTest::newRow("cut before the first dot") << "/opt/Tarvo-BMP.x86_64.run" << "Tarvo-bmp";
    QTest::newRow("dots in folders do not count") << "/home/a.b/build.d/tarvo-bmp" << "tarvo-bmp";
    QTest::newRow("first character kept as it is") << "xYZ" << "xyz";
    QTest::newRow("beyond ASCII") << "/bin/ÄRGER.exe" << "Ärger";
    QTest::newRow("name starting with a dot") << "/bin/.hidden" << "";
    QTest::newRow("no path") << "" << "";
  }
  void fromExecutablePath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  void ofThisProgram() {
    // Without a path the running program's own is used, so renaming this test's executable breaks
    // the comparison.
    QCOMPARE(ApplicationTitle(), QStringLiteral("application_title_tests"));
  }
};

QTEST_GUILESS_MAIN(ApplicationTitleTest)
#include "ApplicationTitleTest.moc"
