/*
 * Turns the gallery's argument list into a GALLERY_OPTIONS_t, or stops at the first problem with a
 * message in sError. stat_ParseGalleryOptions walks the list as option–value pairs. It hands
 * numbers to stat_ParseNumber and comma lists to stat_ParseStates. Both write into the same
 * options object, so values from repeated options pile up or overwrite one another.
 */
#include "GalleryOptions.h"

#include <cstdlib>
#include <sstream>

namespace
{
// A whole number in decimal or with a 0x prefix in hex; false for anything
// else, an empty text or a value beyond nMax.
bool stat_ParseNumber(const std::string& s, unsigned long nMax, unsigned long& nValue)
{
    // Twelve characters is enough for any allowed value with a 0x prefix. It also keeps strtoul
    // away from longer text.
    if (s.empty() || s.size() > 12)
        return false;
    int nBase = 10;
    size_t nStart = 0;
    // Only text longer than "0x" switches to hex. "0x0407" parses "0407" in base 16 to 1031, while
    // a bare "0x" is read in decimal and fails at the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
        nBase = 16;
        nStart = 2;
    }
    if (nStart >= s.size())
        return false;
    char* pEnd = NULL;
    const unsigned long n = std::strtoul(s.c_str() + nStart, &pEnd, nBase);
    // strtoul would accept a sign, so one is refused here. A value too large for unsigned long
    // comes back as ULONG_MAX and fails the nMax test.
    if (pEnd == NULL || *pEnd != '\0' || s[nStart] == '-' || s[nStart] == '+' || n > nMax)
        return false;
    nValue = n;
    return true;
}

bool stat_ParseStates(const std::string& sList, GALLERY_OPTIONS_t& options, std::string& sError)
{
    // The state flags are only ever set to true, so a second --state adds to the first and never
    // clears it. "plain" adds nothing.
    std::istringstream in(sList);
    std::string sState;
    bool bAny = false;
    // getline yields no token for an empty list, which the bAny check below reports. A leading or
    // doubled comma yields an empty token, which is reported as an unknown state.
    while (std::getline(in, sState, ','))
    {
        bAny = true;
        if (sState == "plain")
            continue;
        if (sState == "hover")
            options.m_bHover = true;
        else if (sState == "pressed")
            options.m_bPressed = true;
        else if (sState == "menu")
            options.m_bMenuOpen = true;
        else if (sState == "expanded")
            options.m_bMenuOpen = options.m_bMenuExpanded = true;
        else if (sState == "gripper")
            options.m_bGripper = true;
        else if (sState == "tip")
            options.m_bTip = true;
        else
        {
            sError = "unknown state '" + sState + "' (plain, hover, pressed, menu, expanded, gripper, tip)";
            return false;
        }
    }
    if (!bAny)
    {
        sError = "--state needs a value";
        return false;
    }
    // The options hold the flags from every earlier --state as well. So "--state hover --state
    // tip" fails here just as "hover,tip" would.
    if (options.m_bTip && (options.m_bHover || options.m_bMenuOpen))
    {
        sError = "the state tip goes with neither hover nor an open menu";
        return false;
    }
    return true;
}
} // namespace

bool stat_ParseGalleryOptions(const std::vector<std::string>& args, GALLERY_OPTIONS_t& options, std::string& sError)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& sOption = args[i];
        // Every accepted option takes exactly one value. Anything else, a stray value included, is
        // refused before a value is looked for.
        if (sOption != "--lang" && sOption != "--layout" && sOption != "--state" && sOption != "--shot" &&
            sOption != "--scale")
        {
            sError = "unknown option '" + sOption + "'";
            return false;
        }
        if (i + 1 >= args.size())
        {
            sError = sOption + " needs a value";
            return false;
        }
        const std::string& sValue = args[++i];
        unsigned long n = 0;
        if (sOption == "--lang")
        {
            // Zero is refused because m_nLangID uses 0 to mean the default mode.
            if (!stat_ParseNumber(sValue, 0xFFFF, n) || n == 0)
            {
                sError = "--lang takes a language identifier such as 1031 or 0x0407, not '" + sValue + "'";
                return false;
            }
            // A repeated --lang, --layout, --shot or --scale simply overwrites the earlier value.
            options.m_nLangID = (unsigned short)n;
        }
        else if (sOption == "--layout")
        {
            if (sValue == "auto")
                options.m_nLayoutRTL = -1;
            else if (sValue == "ltr")
                options.m_nLayoutRTL = 0;
            else if (sValue == "rtl")
                options.m_nLayoutRTL = 1;
            else
            {
                sError = "--layout takes auto, ltr or rtl, not '" + sValue + "'";
                return false;
            }
        }
        else if (sOption == "--state")
        {
            if (!stat_ParseStates(sValue, options, sError))
                return false;
        }
        else if (sOption == "--shot")
        {
            if (sValue.empty())
            {
                sError = "--shot needs a file name";
                return false;
            }
            options.m_sShotFile = sValue;
        }
        else
        {
            // Only --scale can reach this branch. Both ends of the range are allowed: "50" and
            // "800" pass, "49" and "801" fail.
            if (!stat_ParseNumber(sValue, 800, n) || n < 50)
            {
                sError = "--scale takes a percentage from 50 to 800, not '" + sValue + "'";
                return false;
            }
            options.m_nScalePercent = (int)n;
        }
    }
    return true;
}
