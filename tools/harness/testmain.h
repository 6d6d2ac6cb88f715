#pragma once

#include "host/language.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN with the program's start-up settings: raster widgets, set before
// the application object exists; the web engine, loaded with the browser,
// takes its software renderer from the environment.
#define PELORIX_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        host::installChineseTranslation(QStringLiteral("qtbase")); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
