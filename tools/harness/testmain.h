#pragma once

#include <QApplication>
#include <QQuickWindow>
#include <QTest>

// QTEST_MAIN with the program's start-up settings: raster widgets, the
// software Qt Quick renderer and shared contexts, set before the
// application object exists as the web engine needs.
#define PELORIX_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets); \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
