/*
 * Finishes an X11 launch for a window. When the startup id carries a timestamp, it asks the window
 * manager to activate the window, then sends the startup-notification remove message. Both go as
 * client messages to the root window, found through a tree query, and xcb_flush sends them at the
 * end. Without an X11 connection or a startup id, nothing is sent.
 */
#include "platform/X11Launch.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

#include "core/ComeForward.h"
#include "core/StartupNotice.h"

namespace dudi {
namespace {

// What the window manager reads of an activation request: it comes from an application.
constexpr std::uint32_t kFromApplication = 1;

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// only_if_exists is 0, so the atom is created if absent, and a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, std::uint8_t format, const void* data, std::uint32_t mask) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    // Copies the whole 20-byte data area, so callers must pass 20 bytes; the five 32-bit words of
    // the activation request are exactly that.
    std::memcpy(&event.data, data, sizeof event.data);
    xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char*>(&event));
}

} // namespace

void completeX11Launch(QWindow& window, const std::string& startupId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || startupId.empty())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return;
    const xcb_window_t root = tree->root;
    if (const std::optional<std::uint32_t> time = startupIdTime(startupId)) {
        // The words are the source, the launch timestamp, and three zero fields.
        const std::uint32_t request[5] = {kFromApplication, *time, 0, 0, 0};
        sendToRoot(connection, root, id, atom(connection, "_NET_ACTIVE_WINDOW"), 32, request,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    bool first = true;
    // The first chunk is typed _NET_STARTUP_INFO_BEGIN and each later one _NET_STARTUP_INFO, which
    // marks where the message starts.
    for (const auto& chunk : startupMessageChunks(startupRemoveMessage(startupId))) {
        sendToRoot(connection, root, id, first ? begin : more, 8, chunk.data(),
                   XCB_EVENT_MASK_PROPERTY_CHANGE);
        first = false;
    }
    xcb_flush(connection);
}

} // namespace dudi
