// Compiled by the format checks of the test build, not linked: CString
// formatting takes string pointers and refuses CString objects, which would
// reach the formatter as a pointer to the object instead of its text.
#include "CString.h"

void FormatChecks()
{
    CString str("text");
    CString result;
    result.Format("%s %d", (LPCTSTR)str, 1);
    result.Format(1u, (LPCTSTR)str, 2);
    result.AppendFormat(1u, (LPCTSTR)str, 2.5);
    result.FormatMessage("%1 %2!d!", (LPCTSTR)str, 3);
    result.FormatMessage(1u, (LPCTSTR)str, nullptr);
#ifdef PASS_OBJECT_TO_FORMAT
    result.Format("%s", str);
#endif
#ifdef PASS_OBJECT_TO_FORMAT_MESSAGE
    result.FormatMessage("%1", str);
#endif
}
