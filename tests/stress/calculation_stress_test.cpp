// Ten thousand calculations in a row through the window, every outcome in turn, each box
// closed as soon as it opens: the program's memory must settle, not grow with use.

#include "tests/support/calculation_cases.h"
#include "tests/support/qt_printing.h"
#include "window/dialogs/message_box.h"
#include "window/tform1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelmora {
namespace {

long residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class CalculationStress : public ::testing::Test {
protected:
    // Runs one calculation and returns the text of its box, closed by OK as soon as it opens.
    QString calculateOnce(const test::CalculationCase& round) {
        form.Edit1->setText(QString::fromUtf8(round.kx));
        form.Edit2->setText(QString::fromUtf8(round.cosPhi));
        form.Edit3->setText(QString::fromUtf8(round.va));
        form.Edit4->setText(QString::fromUtf8(round.pe));
        QString shown;
        QTimer::singleShot(0, qApp, [&] {
            if (auto* box = qobject_cast<MessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->okButton()->click();
            }
        });
        form.N3->trigger();
        return shown;
    }

    TForm1 form;
};

TEST_F(CalculationStress, TenThousandCalculationsKeepMemorySettled) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Qt's own bounded caches fill during the first boxes: on Qt 6.8 the heap grows by about
    // 13 MB over the first 2,000 calculations, then stays flat. The growth counts after them.
    constexpr int kWarmUp = 3000;
    constexpr int kCalculations = 10000;
    long settled = 0;
    for (int i = 0; i < kCalculations; ++i) {
        if (i == kWarmUp)
            settled = residentBytes();
        const test::CalculationCase& round =
            test::kCalculationCases[i % std::size(test::kCalculationCases)];
        ASSERT_EQ(calculateOnce(round), QString::fromUtf8(round.box)) << "calculation " << i;
    }
    const long growth = residentBytes() - settled;
    std::printf("resident memory after warm-up: %ld KiB, growth over %d calculations: %ld KiB\n",
                settled / 1024, kCalculations - kWarmUp, growth / 1024);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine; its leak check applies";
#else
    EXPECT_LT(growth, 1024 * 1024);
#endif
}

} // namespace
} // namespace kelmora
