#include <QCoreApplication>
#include <gtest/gtest.h>

// The core's tests run without widgets or a display: an application object of Qt Core at most.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
