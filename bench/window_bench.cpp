// How long the window takes from choosing 计算电流 to its box being shown: for the default
// texts, with a 1 MiB text pasted into an entry, which the error box reports whole, and with a
// million characters of words, which its text then wraps.

#include "app/startup.h"
#include "window/dialogs/message_box.h"
#include "window/tform1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

kelmora::TForm1* form = nullptr;

// Runs one calculation and times it until its box is on screen; the box is then closed.
void timeCalculation(benchmark::State& state, const QString& kx) {
    form->Edit1->setText(kx);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTimer::singleShot(0, qApp, [&state, start] {
            auto* box = qobject_cast<kelmora::MessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                state.SkipWithError("no box");
                return;
            }
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            box->okButton()->click();
        });
        form->N3->trigger();
    }
}

void defaultTexts(benchmark::State& state) {
    timeCalculation(state, QStringLiteral("0.9"));
}
BENCHMARK(defaultTexts)->UseManualTime()->Unit(benchmark::kMillisecond);

void pastedMebibyte(benchmark::State& state) {
    timeCalculation(state, QString(1 << 20, u'7') + u'x');
}
BENCHMARK(pastedMebibyte)->UseManualTime()->Unit(benchmark::kMillisecond);

// A million characters of words: the box's text wraps, which the label lays out itself.
void millionCharactersOfWords(benchmark::State& state) {
    timeCalculation(state, QStringLiteral("0123456789 ").repeated(90910) + u'x');
}
BENCHMARK(millionCharactersOfWords)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kelmora::prepareApplication();
    kelmora::TForm1 window;
    window.show();
    form = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
