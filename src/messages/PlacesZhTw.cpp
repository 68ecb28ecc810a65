#include "../common/Messages.h"

// Where the traditional Chinese sentences put a value that a caller writes next to a text: the
// end of the stored text that follows the value. Only the product selection notice needs it;
// every console value follows its text, which then ends without the English blank.
void Messages::messages_rep::loadPlacesZhTw() {
    // "<selected> v.<version>與<recommended> v.<version>搭配工作良好.<br />"
    places["web_works_better"] = "搭配工作良好";
}
