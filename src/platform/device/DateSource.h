// The local date: the system's calendar, or a fixed date (--date, scripts,
// tests). Daily rewards and the like read it through Device::localDate().
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel {

struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    constexpr bool operator==(const Date&) const = default;
    constexpr auto operator<=>(const Date&) const = default;
    std::string toString() const;  // YYYY-MM-DD
    // 1 on January 1st, up to 366 on December 31st of a leap year: counted on
    // the calendar, so a day with a clock change is one day like any other.
    int dayOfYear() const;
    // Exactly YYYY-MM-DD naming a day that exists (2024-02-29 yes, 2023-02-29 no).
    static std::optional<Date> parse(std::string_view text);
};

class DateSource {
public:
    virtual ~DateSource() = default;
    virtual Date today() const = 0;
};

class SystemDateSource final : public DateSource {
public:
    Date today() const override;
};

class FixedDateSource final : public DateSource {
public:
    explicit FixedDateSource(Date date) : date_(date) {}
    Date today() const override { return date_; }
    void set(Date date) { date_ = date; }

private:
    Date date_;
};

}  // namespace zel
