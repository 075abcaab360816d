// Prints the X client messages sent to the root window that tell of launches and activations,
// as a window manager and a launcher's feedback receive them, one line each, after "ready":
//   active WINDOW SOURCE TIME     a _NET_ACTIVE_WINDOW request
//   startup MESSAGE               a whole startup-notification message
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);
    // Startup messages come in pieces, each sender's on its own.
    std::map<xcb_window_t, std::string> pending;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == active) {
                std::printf("active %u %u %u\n", message->window, message->data.data32[0],
                            message->data.data32[1]);
            } else if (message->type == begin || message->type == more) {
                std::string& text = pending[message->window];
                if (message->type == begin)
                    text.clear();
                const char* bytes = reinterpret_cast<const char*>(message->data.data8);
                const std::size_t length = strnlen(bytes, 20);
                text.append(bytes, length);
                if (length < 20) {
                    std::printf("startup %s\n", text.c_str());
                    pending.erase(message->window);
                }
            }
            std::fflush(stdout);
        }
        std::free(event);
    }
    return 0;
}
