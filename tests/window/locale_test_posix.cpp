// The decimal separator follows the user's locale, read again on every locale change.

#include "window/kernel/decimal_separator.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace kelmora {
namespace {

// Sets the locale variables for one case and restores them afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* numeric, const char* lang) {
        set("LC_ALL", all);
        set("LC_NUMERIC", numeric);
        set("LANG", lang);
        tellApplication();
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        tellApplication();
    }

private:
    void set(const char* name, const char* value) {
        saved_.emplace_back(name, qgetenv(name));
        value ? qputenv(name, value) : qunsetenv(name);
    }
    static void tellApplication() {
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(qApp, &change);
    }
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST(DecimalSeparator, FollowsTheUserLocale) {
    const struct {
        const char *all, *numeric, *lang;
        char16_t separator;
    } cases[] = {
        {nullptr, nullptr, nullptr, u'.'}, // nothing set
        {nullptr, nullptr, "C", u'.'},
        {nullptr, nullptr, "POSIX", u'.'},
        {nullptr, nullptr, "xx_YY.UTF-8", u'.'}, // unknown locale
        {nullptr, nullptr, "de_DE.UTF-8", u','},
        {nullptr, nullptr, "fr_FR.UTF-8@euro", u','},
        {nullptr, nullptr, "ar_EG.UTF-8", u'\u066B'},        // Arabic decimal separator
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", u','},       // LC_NUMERIC before LANG
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", u'.'}, // LC_ALL before both
        {"", "de_DE.UTF-8", "en_US.UTF-8", u','},            // an empty LC_ALL does not count
    };
    for (const auto& c : cases) {
        LocaleEnvironment environment(c.all, c.numeric, c.lang);
        EXPECT_EQ(decimalSeparator(), c.separator)
            << (c.all ? c.all : "-") << " " << (c.numeric ? c.numeric : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(DecimalSeparator, ReadAgainOnlyWhenTheLocaleChanges) {
    LocaleEnvironment comma(nullptr, nullptr, "de_DE.UTF-8");
    ASSERT_EQ(decimalSeparator(), u',');
    qputenv("LANG", "en_US.UTF-8");
    EXPECT_EQ(decimalSeparator(), u',') << "no change was announced yet";
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    EXPECT_EQ(decimalSeparator(), u'.');
}

// Counts the locale changes a widget is told of.
class LocaleChangeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::LocaleChange;
        return false;
    }
};

// The program only reads the change: QApplication must still pass it on to the windows, whose
// locale follows it.
TEST(DecimalSeparator, TheLocaleChangeGoesOnToTheWindows) {
    QWidget window;
    LocaleChangeCounter counter;
    window.installEventFilter(&counter);
    {
        LocaleEnvironment comma(nullptr, nullptr, "de_DE.UTF-8");
        EXPECT_EQ(decimalSeparator(), u',');
        EXPECT_EQ(counter.count, 1) << "the program kept the change from the window";
    }
    EXPECT_EQ(counter.count, 2);
}

} // namespace
} // namespace kelmora
