/*
 * Turns a read command line into the options that the login record keeps, refuses --no-autostart
 * given beside other options, and words each outcome of writing or removing that record with its
 * exit status; the host writes or removes the record itself and passes the outcome here.
 */
#include "options/Autostart.h"

std::vector<std::string> OptionsToRecord(const CommandLineRead& read)
{
    std::vector<std::string> options;
    for (const GivenOption& given : read.given) {
        if (given.option == Option::Autostart) {
            continue;
        }
        // Each option goes in as typed, followed by its value as a separate word, so "-seed=42" is
        // recorded as "-seed" then "42".
        options.push_back(given.typed);
        // The reader takes no empty value: an empty one is one left out.
        if (!given.value.empty()) {
            options.push_back(given.value);
        }
    }
    return options;
}

std::optional<std::string> AutostartRefusal(const CommandLineRead& read)
{
    const GivenOption* removal = read.Last(Option::NoAutostart);
    // Absent --no-autostart nothing is refused; a single given option can only be --no-autostart
    // itself here.
    if (removal == nullptr || read.given.size() == 1) {
        return std::nullopt;
    }
    return removal->typed + ": give it alone";
}

EarlyAnswer AutostartAnswer(Program program, AutostartOutcome outcome, std::string_view where, std::string_view reason)
{
    const std::string record(where);
    const std::string failure = std::string(ProgramName(program)) + ": cannot ";
    // Only the two failures give status 1 on standard error; NotRemoved leaves the switch and is
    // answered after it.
    switch (outcome) {
    case AutostartOutcome::Recorded:
        return {0, false,
                "Recorded in " + record + ": the wallpaper starts at every login from now on; to start it now too, " +
                    "run the same command without " + Spelled(Option::Autostart) + "."};
    case AutostartOutcome::Removed:
        return {0, false, "The wallpaper no longer starts at login: removed " + record + "."};
    case AutostartOutcome::NoneToRemove:
        return {0, false, "The wallpaper was not set to start at login: there is no " + record + "."};
    case AutostartOutcome::NotRecorded:
        return {1, true, failure + "record the wallpaper for every login in " + record + ": " + std::string(reason)};
    case AutostartOutcome::NotRemoved:
        break;
    }
    return {1, true, failure + "remove " + record + ": " + std::string(reason)};
}
