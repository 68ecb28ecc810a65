// The floor of bench/compare_httpd.sh: the least a server can do for a request. One thread, an
// epoll wait over every connection, each request answered with a reply made once at start-up
// (the file of the same name read into memory, its head included) by one send; nothing parsed
// beyond the path and a "Connection: close" line (the connection then ends after the reply),
// nothing opened, logged or checked.
//
// usage: bench_http_floor PORT ROOT FILE...   (FILE relative to ROOT, served as /FILE)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Client {
    std::string in;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PORT ROOT FILE...\n", argv[0]);
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    std::map<std::string, std::string> replies;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(std::string(argv[2]) + "/" + argv[i], std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        const std::string b = body.str();
        replies["/" + std::string(argv[i])] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                              std::to_string(b.size()) + "\r\n\r\n" + b;
    }
    const std::string notFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1024) != 0) {
        std::perror("bind");
        return 1;
    }
    const int ep = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listener;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, listener, &ev);
    std::map<int, Client> clients;
    epoll_event events[256];
    char buf[65536];
    for (;;) {
        const int n = ::epoll_wait(ep, events, 256, -1);
        for (int k = 0; k < n; ++k) {
            const int fd = events[k].data.fd;
            if (fd == listener) {
                for (;;) {
                    const int c = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (c < 0) break;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event cev{};
                    cev.events = EPOLLIN;
                    cev.data.fd = c;
                    ::epoll_ctl(ep, EPOLL_CTL_ADD, c, &cev);
                    clients[c];
                }
                continue;
            }
            Client& client = clients[fd];
            const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
            if (r <= 0) {
                ::close(fd);
                clients.erase(fd);
                continue;
            }
            client.in.append(buf, static_cast<size_t>(r));
            size_t end;
            bool closing = false;
            while (!closing && (end = client.in.find("\r\n\r\n")) != std::string::npos) {
                const size_t space = client.in.find(' ');
                const size_t space2 = client.in.find(' ', space + 1);
                const auto it = replies.find(client.in.substr(space + 1, space2 - space - 1));
                const std::string& reply = it == replies.end() ? notFound : it->second;
                // Replies fit the socket buffer of a loopback connection: one send each.
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                closing = client.in.substr(0, end + 2).find("\r\nConnection: close\r\n") != std::string::npos;
                client.in.erase(0, end + 4);
            }
            if (closing) {
                ::close(fd);
                clients.erase(fd);
            }
        }
    }
}
