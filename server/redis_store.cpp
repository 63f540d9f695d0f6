#include "redis_store.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>

#include <event2/event.h>
#include <hiredis/adapters/libevent.h>
#include <hiredis/async.h>
#include <hiredis/hiredis.h>
#include <openssl/evp.h>

#include "hex_digest.h"
#include "loop_inbox.h"

namespace tumbrix::server {

namespace {

// Both scripts read a board's rows with it.
const char* const kRowsFunction = R"lua(
-- The rows from..to as members alone, or with their scores when an older member lacks its own.
local function rows(key, from, to)
  local m = redis.call('ZREVRANGE', key, from, to)
  for i = 1, #m do
    if string.byte(m[i], 16) ~= 58 then return redis.call('ZREVRANGE', key, from, to, 'WITHSCORES') end
  end
  return m
end
)lua";

// ARGV: prefix, uid, nick, score, level, secret hash, and "1" to have the rows in the answer. A
// member is a 15-digit inverted reach counter and the score, then the level and the nick, as
// "reach:score\nlevel\nnick" (a nick cannot hold a newline): among equal scores ZREVRANGE lists
// first whoever got there first, a board is read from the sorted set alone, without asking for
// its scores (each would be printed by Redis and made a Lua string), and no member carries a
// uid. Members written before lack the score ("reach\nlevel\nnick", and before that the uid
// second); a save rewrites its own, and takes the old score from the member (older ones ask
// ZSCORE). Who may write follows the save rules: a bound uid takes only its secret, a row without
// one only its own nick. Answers {-1} when refused. With replicas to read from it answers
// {0-based rank, member, score, the member it replaced or ''} and the rows around the player are
// read after it, on a replica; on a lone node it answers those rows itself, {rank, first rank of
// near, near[, top]} (read afterwards they cost that node more, and a round trip). A save that
// changes nothing writes nothing.
const char* const kSaveBody = R"lua(
local prefix, uid, nick, score, level, secret = ARGV[1], ARGV[2], ARGV[3], tonumber(ARGV[4]), ARGV[5], ARGV[6]
local boardKey = prefix .. 'board'
local playerKey = prefix .. 'p:' .. uid
local old = redis.call('HMGET', playerKey, 'member', 'secret')
local oldMember, oldSecret = old[1], old[2]
local oldScore
if oldMember then
  if oldSecret and oldSecret ~= '' then
    if secret ~= oldSecret then return {-1} end
  elseif nick ~= string.match(oldMember, '[^\n]*$') then
    return {-1}
  end
  oldScore = tonumber(string.match(oldMember, '^%d+:(%d+)\n') or redis.call('ZSCORE', boardKey, oldMember))
end
local fields = {}
if secret ~= '' and (not oldSecret or oldSecret == '') then fields = {'secret', secret} end
local reach
if (not oldScore) or score > oldScore then
  reach = string.format('%015d', 999999999999999 - redis.call('INCR', prefix .. 'seq'))
else
  score = oldScore
  reach = string.sub(oldMember, 1, 15)
end
local member = reach .. ':' .. string.format('%d', score) .. '\n' .. level .. '\n' .. nick
local replaced = ''
if member ~= oldMember then
  if oldMember then
    redis.call('ZREM', boardKey, oldMember)
    replaced = oldMember
  end
  redis.call('ZADD', boardKey, score, member)
  fields[#fields + 1] = 'member'
  fields[#fields + 1] = member
end
if #fields > 0 then redis.call('HSET', playerKey, unpack(fields)) end
local r = redis.call('ZREVRANK', boardKey, member)
if ARGV[7] == '1' then
  local from = math.max(0, r - 5)
  local near = rows(boardKey, from, r + 5)
  if r < 10 then return {r + 1, from + 1, near, rows(boardKey, 0, 9)} end
  return {r + 1, from + 1, near}
end
return {r, member, score, replaced}
)lua";

// ARGV: prefix, uid, and "1" to have the top ten in any case. A uid without a secret reads as
// unknown, so that a guessed uid does not lead to its row.
const char* const kReadBody = R"lua(
local prefix, uid = ARGV[1], ARGV[2]
local boardKey = prefix .. 'board'
local p = redis.call('HMGET', prefix .. 'p:' .. uid, 'member', 'secret')
local r = p[1] and p[2] and p[2] ~= '' and redis.call('ZREVRANK', boardKey, p[1])
if not r then
  if ARGV[3] == '1' then return {0, 0, {}, rows(boardKey, 0, 9)} end
  return {0, 0, {}}
end
local from = math.max(0, r - 5)
local near = rows(boardKey, from, r + 5)
if r < 10 or ARGV[3] == '1' then return {r + 1, from + 1, near, rows(boardKey, 0, 9)} end
return {r + 1, from + 1, near}
)lua";

const std::string& saveScript() {
    static const std::string text = std::string(kRowsFunction) + kSaveBody;
    return text;
}

const std::string& readScript() {
    static const std::string text =
        std::string("#!lua flags=no-writes\n") + kRowsFunction + kReadBody;
    return text;
}

// KEYS: player hashes; ARGV: the board's key. Rewrites the members of these players written
// before members carried their score (and the uid, in the oldest); answers how many.
const char* const kUpgradeScript = R"lua(
local board, moved = ARGV[1], 0
for _, key in ipairs(KEYS) do
  local m = redis.call('HGET', key, 'member')
  local score = m and string.byte(m, 16) ~= 58 and redis.call('ZSCORE', board, m)
  local level, nick
  if score then level, nick = string.match(m, '\n([^\n]*)\n([^\n]*)$') end
  if nick then
    local member = string.sub(m, 1, 15) .. ':' .. string.format('%d', tonumber(score)) .. '\n' .. level .. '\n' .. nick
    redis.call('ZREM', board, m)
    redis.call('ZADD', board, score, member)
    redis.call('HSET', key, 'member', member)
    moved = moved + 1
  end
end
return moved
)lua";

// The value of the key that says a board's members all carry their score.
constexpr const char* kScoredMembers = "scored";

// A pattern for SCAN MATCH that matches `text` itself, then anything.
std::string globPrefix(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') out += '\\';
        out += c;
    }
    return out + "*";
}

std::string sha1(std::string_view text) {
    return hexDigest(text, EVP_sha1());
}

// Like atoi: the leading integer, 0 when there is none.
int number(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A board row from its member and score; false for a member that is not one.
bool entryOf(std::string_view member, int score, int rank, BoardEntry& e) {
    const size_t reach = member.find('\n');
    const size_t nick = member.rfind('\n');
    if (reach == std::string_view::npos) return false;
    // The level is the field before the nick (older members hold the uid before it).
    const size_t level = member.rfind('\n', nick - 1);
    e.rank = rank;
    e.savedLevel = level == nick ? 0 : number(member.substr(level + 1, nick - level - 1));
    e.nick = member.substr(nick + 1);
    e.score = score;
    return true;
}

// The score a member carries after its reach; false for a member written before it did.
bool carriedScore(std::string_view member, int& score) {
    constexpr size_t kReach = 15;
    if (member.size() <= kReach || member[kReach] != ':') return false;
    const char* from = member.data() + kReach + 1;
    const char* end = member.data() + member.size();
    return std::from_chars(from, end, score).ec == std::errc();
}

std::string_view text(const redisReply* r) {
    return {r->str, r->len};
}

// The rows of a ZREVRANGE reply, of members alone (each carrying its score) or of member and
// score pairs (a score never holds the newline every member does); `firstRank` is the rank of
// the first.
std::vector<BoardEntry> entries(const redisReply* list, int firstRank) {
    std::vector<BoardEntry> out;
    if (!list || list->type != REDIS_REPLY_ARRAY) return out;
    const bool pairs =
        list->elements >= 2 && text(list->element[1]).find('\n') == std::string_view::npos;
    const size_t step = pairs ? 2 : 1;
    out.reserve(list->elements / step);
    for (size_t i = 0; i + step - 1 < list->elements; i += step) {
        const std::string_view member = text(list->element[i]);
        int score = 0;
        if (pairs)
            score = number(text(list->element[i + 1]));
        else if (!carriedScore(member, score))
            continue;
        BoardEntry e;
        if (entryOf(member, score, firstRank + int(i / step), e)) out.push_back(std::move(e));
    }
    return out;
}

// A row of the sorted set, kept past its reply.
struct Row {
    std::string member;
    int score = 0;
};

// Board order: the higher score first, then the higher member (its reach counter is inverted,
// so whoever reached the score first). The same order as ZREVRANGE's, bytes compared unsigned.
bool before(const Row& a, const Row& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.member > b.member;
}

// The rows of a ZRANGE ... WITHSCORES reply; false when it is not one.
bool takeRows(const redisReply* r, std::vector<Row>& out) {
    if (!r || r->type != REDIS_REPLY_ARRAY) return false;
    for (size_t i = 0; i + 1 < r->elements; i += 2)
        out.push_back({std::string(r->element[i]->str, r->element[i]->len),
                       number({r->element[i + 1]->str, r->element[i + 1]->len})});
    return true;
}

// A script's board reply: {rank, first rank of near, near[, top]}; false when it is not one.
bool readBoard(const redisReply* r, const std::string& uid, Board& out, bool& hasTop) {
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 3) return false;
    out.rank = int(r->element[0]->integer);
    out.rest = entries(r->element[2], int(r->element[1]->integer));
    hasTop = r->elements >= 4;
    if (hasTop) out.top10 = entries(r->element[3], 1);
    if (out.rank > 0) {
        const size_t own = size_t(out.rank - r->element[1]->integer);
        if (own < out.rest.size()) out.rest[own].uid = uid;
        if (size_t(out.rank) <= out.top10.size() && hasTop) out.top10[out.rank - 1].uid = uid;
    }
    return true;
}

bool isError(const redisReply* r, const char* prefix) {
    return r && r->type == REDIS_REPLY_ERROR &&
           std::strncmp(r->str, prefix, std::strlen(prefix)) == 0;
}

using ReplyFn = std::function<void(redisReply*)>;

void onReply(redisAsyncContext* c, void* reply, void* privdata);

// One connection of a handle; it reconnects on the next command after it is lost.
class Connection {
  public:
    Connection(event_base* base, RedisAddress address)
        : base_(base), address_(std::move(address)) {}
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const RedisAddress& address() const { return address_; }
    void moveTo(const RedisAddress& address) {
        if (address == address_) return;
        close();
        address_ = address;
    }
    /// Sends a command; `done` gets the reply, or nullptr when the connection failed.
    void send(const std::vector<std::string_view>& args, ReplyFn done) {
        if (!ctx_ && !open()) return later(base_, [done] { done(nullptr); });
        std::vector<const char*> ptrs;
        std::vector<size_t> lens;
        for (std::string_view a : args) {
            ptrs.push_back(a.data());
            lens.push_back(a.size());
        }
        auto* fn = new ReplyFn(std::move(done));
        if (redisAsyncCommandArgv(ctx_, &onReply, fn, int(args.size()), ptrs.data(), lens.data()) !=
            REDIS_OK) {
            later(base_, [fn] {
                (*fn)(nullptr);
                delete fn;
            });
            return;
        }
        if (outstanding_++ == 0) lastReply_ = std::chrono::steady_clock::now();
    }
    /// Closes a connection whose node has stopped answering: its commands then fail.
    void dropIfStuck(std::chrono::milliseconds limit) {
        if (ctx_ && outstanding_ > 0 && std::chrono::steady_clock::now() - lastReply_ > limit)
            drop();
    }
    /// Lets the connection finish what it has sent, then closes it (safe inside its callbacks).
    void close() {
        if (!ctx_) return;
        retiring_.push_back(ctx_);
        ctx_ = nullptr;
        outstanding_ = 0;
        redisAsyncDisconnect(retiring_.back());
    }
    /// Closes at once, failing what is pending (never inside this connection's callbacks).
    void drop() {
        for (redisAsyncContext* c : retiring_) {
            c->data = nullptr;
            redisAsyncFree(c);
        }
        retiring_.clear();
        if (!ctx_) return;
        redisAsyncContext* c = ctx_;
        ctx_ = nullptr;
        outstanding_ = 0;
        c->data = nullptr;
        redisAsyncFree(c);
    }
    /// Counts a reply of this connection.
    void answered() {
        if (outstanding_ > 0) --outstanding_;
        lastReply_ = std::chrono::steady_clock::now();
    }

  private:
    bool open() {
        // A node that just refused us is not hammered: one try per 100 ms.
        const auto now = std::chrono::steady_clock::now();
        if (now - lastFailure_ < std::chrono::milliseconds(100)) return false;
        ctx_ = redisAsyncConnect(address_.host.c_str(), address_.port);
        if (!ctx_ || ctx_->err) {
            if (ctx_) redisAsyncFree(ctx_);
            ctx_ = nullptr;
            lastFailure_ = now;
            return false;
        }
        ctx_->data = this;
        redisLibeventAttach(ctx_, base_);
        redisAsyncSetConnectCallback(ctx_, &Connection::onConnect);
        redisAsyncSetDisconnectCallback(ctx_, &Connection::onDisconnect);
        return true;
    }
    static void onConnect(const redisAsyncContext* c, int status) {
        auto* self = static_cast<Connection*>(c->data);
        if (self && status != REDIS_OK) {
            self->ctx_ = nullptr;
            self->lastFailure_ = std::chrono::steady_clock::now();
        }
    }
    static void onDisconnect(const redisAsyncContext* c, int) {
        auto* self = static_cast<Connection*>(c->data);
        if (!self) return;
        if (c == self->ctx_) {
            self->ctx_ = nullptr;
            self->outstanding_ = 0;
        }
        std::erase(self->retiring_, c);
    }

    event_base* base_;
    RedisAddress address_;
    redisAsyncContext* ctx_ = nullptr;
    // Closed by close() and still finishing.
    std::vector<redisAsyncContext*> retiring_;
    int outstanding_ = 0;
    std::chrono::steady_clock::time_point lastReply_{};
    std::chrono::steady_clock::time_point lastFailure_{};
};

void onReply(redisAsyncContext* c, void* reply, void* privdata) {
    if (auto* connection = static_cast<Connection*>(c->data)) connection->answered();
    auto* fn = static_cast<ReplyFn*>(privdata);
    (*fn)(static_cast<redisReply*>(reply));
    delete fn;
}

class RedisHandle : public LeaderboardStore {
  public:
    RedisHandle(RedisBackend& backend, event_base* base)
        : backend_(backend),
          base_(base),
          prefix_(backend.options().prefix),
          boardKey_(prefix_ + "board"),
          saveSha_(sha1(saveScript())),
          readSha_(sha1(readScript())) {
        auto [address, generation] = backend.primary();
        generation_ = generation;
        for (Writer& w : writers_) w.c = std::make_unique<Connection>(base, address);
        for (const RedisAddress& r : backend.replicas())
            replicas_.push_back(std::make_unique<Connection>(base, r));
        knownReplicas_ = backend.waitReplicas();
        tick_ = event_new(base, -1, EV_PERSIST, &RedisHandle::onTick, this);
        const int ms = backend.options().topRefreshMs;
        const timeval period{ms / 1000, (ms % 1000) * 1000};
        event_add(tick_, &period);
        refresh();
    }
    ~RedisHandle() override {
        *alive_ = false;
        event_free(tick_);
        for (Writer& w : writers_) w.c.reset();
        replicas_.clear();
    }

    void save(const SaveRequest& request, SaveDone done) override {
        const std::string score = std::to_string(request.score);
        const std::string level = std::to_string(request.savedLevel);
        const int w = freeWriter();
        Connection& c = writer(w);
        std::shared_ptr<WaitGroup> group = joinWait(w);
        const bool rowsHere = replicas_.empty();
        script(c, false,
               {prefix_, request.uid, request.nick, score, level, request.secretHash,
                rowsHere ? "1" : "0"},
               guard([this, uid = request.uid, group, done, rowsHere](redisReply* r) {
                   if (!r || r->type == REDIS_REPLY_ERROR) return failSave(r, done);
                   if (r->type == REDIS_REPLY_ARRAY && r->elements == 1)
                       return done("", SaveStatus::Refused, {});
                   if (rowsHere) return savedWithRows(r, uid, group, done);
                   auto a = placed(r, uid);
                   if (!a) return failSave(r, done);
                   // Answered once a replica has it and its rows are read, in either order:
                   // the rows need not show the save (its own row is the script's), so they
                   // are read while the WAIT is out.
                   auto answer = std::make_shared<SaveAnswer>();
                   answer->done = done;
                   confirm(group, [this, answer](const StoreError& error) {
                       settle(*answer, error, nullptr);
                   });
                   a->done = [this, answer](const StoreError& error, Board b) {
                       settle(*answer, error, &b);
                   };
                   a->on = &reader();
                   readAround(a);
               }));
    }

    void board(const std::string& uid, BoardDone done) override {
        Connection& c = reader();
        const bool needTop = !topValid_;
        script(c, true, {prefix_, uid, needTop ? "1" : "0"},
               guard([this, uid, done](redisReply* r) {
                   Board b;
                   bool hasTop = false;
                   if (!r || r->type == REDIS_REPLY_ERROR || !readBoard(r, uid, b, hasTop)) {
                       ++backend_.errors;
                       return done(describe(r), {});
                   }
                   finishBoard(b, hasTop);
                   done("", std::move(b));
               }));
    }

    void size(SizeDone done) override {
        reader().send({"ZCARD", boardKey_}, guard([this, done](redisReply* r) {
                          if (!r || r->type != REDIS_REPLY_INTEGER) {
                              ++backend_.errors;
                              return done(describe(r), 0);
                          }
                          done("", r->integer);
                      }));
    }

    void ping(PingDone done) override {
        writer().send({"PING"}, guard([this, done](redisReply* r) {
                          if (!r || r->type == REDIS_REPLY_ERROR) {
                              ++backend_.errors;
                              return done(describe(r));
                          }
                          done("");
                      }));
    }

  private:
    // Wraps a reply callback so that it does nothing once the handle is gone (its connections
    // answer every pending command with nullptr when they close).
    ReplyFn guard(std::function<void(redisReply*)> fn) {
        return [alive = alive_, fn = std::move(fn)](redisReply* r) {
            if (*alive) fn(r);
        };
    }

    static std::string describe(const redisReply* r) {
        if (!r) return "redis: connection lost";
        if (r->type == REDIS_REPLY_ERROR) return "redis: " + std::string(r->str, r->len);
        return "redis: unexpected reply";
    }

    // Saves go to the primary: the one the Sentinels name now.
    Connection& writer(int w = 0) {
        auto [address, generation] = backend_.primary();
        if (generation != generation_) {
            generation_ = generation;
            for (Writer& each : writers_) each.c->moveTo(address);
            knownReplicas_ = backend_.waitReplicas();
        }
        return *writers_[w].c;
    }
    Connection& reader() {
        if (replicas_.empty()) return writer();
        return *replicas_[next_++ % replicas_.size()];
    }

    // EVALSHA, and the script itself when the node has lost it (restart, SCRIPT FLUSH). A read
    // whose replica is down is asked of the primary.
    void script(Connection& c, bool readOnly, std::vector<std::string> args, ReplyFn done) {
        const std::string& sha = readOnly ? readSha_ : saveSha_;
        std::vector<std::string_view> argv = {readOnly ? "EVALSHA_RO" : "EVALSHA", sha, "0"};
        for (const std::string& a : args) argv.push_back(a);
        Connection* on = &c;
        c.send(argv, guard([this, on, readOnly, args = std::move(args),
                            done = std::move(done)](redisReply* r) mutable {
                   if (isError(r, "NOSCRIPT")) {
                       ++backend_.scriptReloads;
                       std::vector<std::string_view> again = {
                           readOnly ? "EVAL_RO" : "EVAL", readOnly ? readScript() : saveScript(),
                           "0"};
                       for (const std::string& a : args) again.push_back(a);
                       return on->send(again, std::move(done));
                   }
                   if (!r && readOnly && !isPrimary(on)) return script(writer(), true, args, done);
                   if (isError(r, "READONLY")) backend_.recheckPrimary();
                   done(r);
               }));
    }

    void failSave(const redisReply* r, const SaveDone& done) {
        ++backend_.errors;
        done(describe(r), SaveStatus::Refused, {});
    }

    // Saves share one WAIT, sent after them on their connection to the primary: it covers
    // every write before it there. Each connection has one WAIT out at a time; the saves sent
    // on it meanwhile share the next, sent when it is back (a WAIT per save would cost the
    // primary more than the save).
    struct WaitGroup {
        int want = 0;
        uint64_t generation = 0;
        bool finished = false;
        int writer = 0;
        std::vector<std::function<void(const StoreError&)>> waiters;
    };

    /// The group the next save on writer `w` joins; nullptr when saves need no replica now.
    std::shared_ptr<WaitGroup> joinWait(int w) {
        const int want = std::min(backend_.waitReplicas(), knownReplicas_);
        if (want <= 0) return nullptr;
        Writer& writer = writers_[w];
        if (!writer.group) {
            writer.group = std::make_shared<WaitGroup>();
            writer.group->want = want;
            writer.group->generation = generation_;
            writer.group->writer = w;
            if (!writer.waiting)
                later(base_, [this, w, alive = alive_] {
                    if (*alive) sendWait(w);
                });
        }
        return writer.group;
    }

    /// The writer a save goes on: one with no WAIT out, if there is one.
    int freeWriter() const { return writers_[0].waiting && !writers_[1].waiting ? 1 : 0; }

    bool isPrimary(const Connection* c) const {
        for (const Writer& w : writers_)
            if (c == w.c.get()) return true;
        return false;
    }

    void sendWait(int w) {
        Writer& writer = writers_[w];
        std::shared_ptr<WaitGroup> g = std::move(writer.group);
        writer.group.reset();
        if (!g) return;
        if (g->generation != generation_) {
            // The saves went to a primary that is no longer the one: nothing to confirm there.
            return finishWait(*g, "redis: the primary changed under the save");
        }
        const std::string n = std::to_string(g->want);
        const std::string ms = std::to_string(backend_.options().waitMs);
        writer.waiting = true;
        writer.c->send({"WAIT", n, ms}, guard([this, g, w](redisReply* r) {
                           writers_[w].waiting = false;
                           waited(*g, r);
                           if (writers_[w].group) sendWait(w);
                       }));
    }

    void waited(WaitGroup& g, const redisReply* r) {
        if (!r || r->type != REDIS_REPLY_INTEGER) return finishWait(g, describe(r));
        // A primary left with fewer replicas (one died) is held to those it has; with none it
        // is the only copy (see the README).
        if (r->integer < std::min<int64_t>(g.want, knownReplicas_))
            return finishWait(
                g, "redis: the save reached " + std::to_string(r->integer) + " replicas");
        finishWait(g, "");
    }

    void finishWait(WaitGroup& g, const StoreError& error) {
        g.finished = true;
        auto waiters = std::move(g.waiters);
        for (auto& w : waiters) w(error);
    }

    // A save whose script answered its rows too: it is answered once a replica has it.
    void savedWithRows(const redisReply* r, const std::string& uid,
                       const std::shared_ptr<WaitGroup>& group, const SaveDone& done) {
        Board b;
        bool hasTop = false;
        if (!readBoard(r, uid, b, hasTop)) return failSave(r, done);
        finishBoard(b, hasTop);
        confirm(group, [this, b = std::move(b), done](const StoreError& error) mutable {
            if (!error.empty()) {
                ++backend_.errors;
                return done(error, SaveStatus::Refused, {});
            }
            done("", SaveStatus::Saved, std::move(b));
        });
    }

    // A save's answer, given once both its WAIT and its rows are back.
    struct SaveAnswer {
        int pending = 2;
        StoreError error;
        Board board;
        SaveDone done;
    };

    void settle(SaveAnswer& a, const StoreError& error, Board* board) {
        if (a.error.empty()) a.error = error;
        if (board) a.board = std::move(*board);
        if (--a.pending > 0) return;
        if (!a.error.empty()) {
            ++backend_.errors;
            return a.done(a.error, SaveStatus::Refused, {});
        }
        a.done("", SaveStatus::Saved, std::move(a.board));
    }

    // A save is acknowledged once enough replicas have it: a failover then keeps it.
    void confirm(std::shared_ptr<WaitGroup> group, std::function<void(const StoreError&)> kept) {
        // A save sent again (its script was missing) comes back after its group's WAIT.
        if (group && group->finished) group = joinWait(group->writer);
        if (!group) return kept("");
        group->waiters.push_back(std::move(kept));
    }

    void finishBoard(Board& b, bool hasTop) {
        if (hasTop)
            cacheTop(b.top10);
        else
            b.top10 = top_;
    }

    // Keeps a top ten just read, without the asking player's uid.
    void cacheTop(const std::vector<BoardEntry>& top) {
        top_ = top;
        for (BoardEntry& e : top_) e.uid.clear();
        topValid_ = true;
    }

    // A saved player's own row, where its script put it, and the rows read around it after.
    // Other saves may move it (or pass it) between the two steps: its row is the script's,
    // at the script's rank, and the rows around it are those just above and below its score
    // when they are read, whatever its rank has become.
    struct Around {
        std::string uid;
        Row own;
        // The member the save replaced: a replica not yet up to date may still list it.
        std::string replaced;
        // 0-based, as the script gave it.
        int rank = 0;
        size_t aboveNeed = 0, belowNeed = 0;
        // Rows asked at and below its score (more when ties crowd it).
        size_t limit = 0;
        bool needTop = false;
        Connection* on = nullptr;
        std::vector<Row> above, atOrBelow, top;
        bool lost = false;
        StoreError error;
        BoardDone done;
    };

    // The script's answer {rank, member, score, replaced}; nullptr when it is not one.
    std::shared_ptr<Around> placed(const redisReply* r, const std::string& uid) {
        if (r->type != REDIS_REPLY_ARRAY || r->elements != 4 ||
            r->element[0]->type != REDIS_REPLY_INTEGER ||
            r->element[1]->type != REDIS_REPLY_STRING ||
            r->element[2]->type != REDIS_REPLY_INTEGER || r->element[3]->type != REDIS_REPLY_STRING)
            return nullptr;
        auto a = std::make_shared<Around>();
        a->uid = uid;
        a->rank = int(r->element[0]->integer);
        a->own = {std::string(r->element[1]->str, r->element[1]->len), int(r->element[2]->integer)};
        a->replaced.assign(r->element[3]->str, r->element[3]->len);
        // In the top ten it lists everyone above it there.
        const bool inTop = a->rank < kTop;
        a->aboveNeed = inTop ? size_t(a->rank) : size_t(kNeighbours);
        a->belowNeed = size_t(std::max(kNeighbours, inTop ? kTop - 1 - a->rank : 0));
        a->limit = a->belowNeed + 4;
        return a;
    }

    // Pipelined on one node: the rows above its score (nearest first), the top ten when the
    // answer needs it, and the rows at and below its score.
    void readAround(const std::shared_ptr<Around>& a) {
        a->above.clear();
        a->atOrBelow.clear();
        a->top.clear();
        a->lost = false;
        a->needTop = a->rank >= kTop && !topValid_;
        const std::string score = std::to_string(a->own.score);
        if (a->aboveNeed > 0)
            a->on->send({"ZRANGE", boardKey_, "(" + score, "+inf", "BYSCORE", "LIMIT", "0",
                         std::to_string(a->aboveNeed), "WITHSCORES"},
                        guard([this, a](redisReply* r) { keep(*a, r, a->above); }));
        if (a->needTop)
            a->on->send({"ZRANGE", boardKey_, "0", "9", "REV", "WITHSCORES"},
                        guard([this, a](redisReply* r) { keep(*a, r, a->top); }));
        a->on->send({"ZRANGE", boardKey_, score, "-inf", "BYSCORE", "REV", "LIMIT", "0",
                     std::to_string(a->limit), "WITHSCORES"},
                    guard([this, a](redisReply* r) {
                        keep(*a, r, a->atOrBelow);
                        aroundRead(a);
                    }));
    }

    void keep(Around& a, const redisReply* r, std::vector<Row>& rows) {
        if (!r)
            a.lost = true;
        else if (!takeRows(r, rows) && a.error.empty())
            a.error = describe(r);
    }

    // The replies of readAround are all in (they come back in the order sent).
    void aroundRead(const std::shared_ptr<Around>& a) {
        if (a->lost) {
            // A replica that went away: the primary has the rows too.
            if (isPrimary(a->on)) return a->done(describe(nullptr), {});
            a->on = &writer();
            return readAround(a);
        }
        if (!a->error.empty()) return a->done(a->error, {});
        const size_t asked = a->atOrBelow.size();
        std::vector<Row> above, below;
        for (auto it = a->above.rbegin(); it != a->above.rend(); ++it)
            if (!isOwn(*a, *it)) above.push_back(std::move(*it));
        for (Row& row : a->atOrBelow) {
            if (isOwn(*a, row)) continue;
            (before(row, a->own) ? above : below).push_back(std::move(row));
        }
        // Players tied with it who reached its score first filled the rows asked.
        if (below.size() < a->belowNeed && asked == a->limit) {
            a->limit *= 4;
            return readAround(a);
        }
        if (above.size() > a->aboveNeed) above.erase(above.begin(), above.end() - a->aboveNeed);
        if (below.size() > a->belowNeed) below.resize(a->belowNeed);
        a->done("", answerAround(*a, above, below));
    }

    bool isOwn(const Around& a, const Row& row) const {
        return row.member == a.own.member || (!a.replaced.empty() && row.member == a.replaced);
    }

    // The rows in board order, the player's own at its rank and the others numbered from it.
    Board answerAround(Around& a, const std::vector<Row>& above, const std::vector<Row>& below) {
        Board b;
        b.rank = a.rank + 1;
        std::vector<BoardEntry> rows;
        auto add = [](std::vector<BoardEntry>& to, const Row& row, int rank) {
            BoardEntry e;
            if (entryOf(row.member, row.score, rank, e)) to.push_back(std::move(e));
        };
        for (size_t i = 0; i < above.size(); ++i)
            add(rows, above[i], b.rank - int(above.size() - i));
        add(rows, a.own, b.rank);
        if (!rows.empty() && rows.back().rank == b.rank) rows.back().uid = a.uid;
        for (size_t i = 0; i < below.size(); ++i) add(rows, below[i], b.rank + 1 + int(i));
        for (const BoardEntry& e : rows)
            if (e.rank >= b.rank - kNeighbours && e.rank <= b.rank + kNeighbours)
                b.rest.push_back(e);
        if (a.rank < kTop && above.size() == size_t(a.rank)) {
            for (const BoardEntry& e : rows)
                if (e.rank <= kTop) b.top10.push_back(e);
            cacheTop(b.top10);
        } else if (a.needTop) {
            for (size_t i = 0; i < a.top.size(); ++i) add(b.top10, a.top[i], int(i) + 1);
            cacheTop(b.top10);
        } else {
            // Also when a replica behind the primary lacks some of the rows above it.
            b.top10 = top_;
        }
        return b;
    }

    static void onTick(evutil_socket_t, short, void* self) {
        auto* h = static_cast<RedisHandle*>(self);
        // hiredis has no reply deadline: a node that stops answering is cut off here.
        constexpr std::chrono::milliseconds kStuck(2000);
        for (Writer& w : h->writers_)
            w.c->dropIfStuck(kStuck + std::chrono::milliseconds(h->backend_.options().waitMs));
        for (auto& r : h->replicas_) r->dropIfStuck(kStuck);
        h->refresh();
    }

    // The top ten, and how many replicas the primary has now.
    void refresh() {
        reader().send({"ZREVRANGE", boardKey_, "0", "9", "WITHSCORES"},
                      guard([this](redisReply* r) {
                          if (!r || r->type != REDIS_REPLY_ARRAY) return;
                          cacheTop(entries(r, 1));
                      }));
        if (backend_.waitReplicas() <= 0 || ++ticks_ % 5 != 1) return;
        writer().send({"ROLE"}, guard([this](redisReply* r) {
                          if (!r || r->type != REDIS_REPLY_ARRAY || r->elements < 3) return;
                          const std::string_view role(r->element[0]->str, r->element[0]->len);
                          if (role != "master") return backend_.recheckPrimary();
                          knownReplicas_ = int(r->element[2]->elements);
                      }));
    }

    RedisBackend& backend_;
    event_base* base_;
    std::string prefix_;
    std::string boardKey_;
    std::string saveSha_;
    std::string readSha_;
    uint64_t generation_ = 0;
    // Two connections to the primary: a WAIT holds the one it is sent on until replicas answer,
    // and the saves sent meanwhile go on the other.
    struct Writer {
        std::unique_ptr<Connection> c;
        // The saves the next WAIT on it covers.
        std::shared_ptr<WaitGroup> group;
        // A WAIT is out on it.
        bool waiting = false;
    };
    std::array<Writer, 2> writers_;
    std::vector<std::unique_ptr<Connection>> replicas_;
    size_t next_ = 0;
    int knownReplicas_ = 0;
    std::vector<BoardEntry> top_;
    bool topValid_ = false;
    event* tick_ = nullptr;
    uint64_t ticks_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A blocking connection with short timeouts, for start-up and the Sentinel watch.
struct BlockingConnection {
    redisContext* ctx = nullptr;
    explicit BlockingConnection(const RedisAddress& a, int ms = 500) {
        const timeval timeout{ms / 1000, (ms % 1000) * 1000};
        ctx = redisConnectWithTimeout(a.host.c_str(), a.port, timeout);
        if (ctx && !ctx->err) redisSetTimeout(ctx, timeout);
    }
    ~BlockingConnection() {
        if (ctx) redisFree(ctx);
    }
    bool ok() const { return ctx && !ctx->err; }
    // The reply, or nullptr; the caller frees it.
    redisReply* run(const std::vector<std::string>& args) {
        if (!ok()) return nullptr;
        std::vector<const char*> ptrs;
        std::vector<size_t> lens;
        for (const std::string& a : args) {
            ptrs.push_back(a.data());
            lens.push_back(a.size());
        }
        return static_cast<redisReply*>(
            redisCommandArgv(ctx, int(args.size()), ptrs.data(), lens.data()));
    }
};

}  // namespace

RedisAddress RedisAddress::parse(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) throw std::invalid_argument(text);
    RedisAddress a{text.substr(0, colon), 0};
    const char* digits = text.c_str() + colon + 1;
    const auto r = std::from_chars(digits, text.c_str() + text.size(), a.port);
    if (r.ec != std::errc() || *r.ptr || a.port <= 0 || a.port > 65535)
        throw std::invalid_argument(text);
    return a;
}

RedisBackend::RedisBackend(const StoreOptions& options) : options_(options) {
    for (const std::string& r : options.replicas) replicas_.push_back(RedisAddress::parse(r));
    for (const std::string& s : options.sentinels) sentinels_.push_back(RedisAddress::parse(s));
    waitReplicas_ = options.waitReplicas >= 0 ? options.waitReplicas
                                              : (replicas_.empty() && sentinels_.empty() ? 0 : 1);
    if (!sentinels_.empty()) {
        if (!askSentinels())
            throw std::runtime_error("redis: no Sentinel names the primary " + options.masterName);
    } else {
        primary_ = RedisAddress::parse(options.redis);
    }
    BlockingConnection c(primary_, 5000);
    redisReply* r = c.run({"PING"});
    const bool up = r && r->type != REDIS_REPLY_ERROR;
    if (r) freeReplyObject(r);
    if (!up) {
        throw std::runtime_error("redis " + primary_.text() + ": " +
                                 (c.ctx ? c.ctx->errstr : "cannot connect"));
    }
    if (!sentinels_.empty()) watcher_ = std::thread([this] { watchSentinels(); });
    upgrader_ = std::thread([this] { upgradeMembers(); });
}

RedisBackend::~RedisBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    if (upgrader_.joinable()) upgrader_.join();
}

bool RedisBackend::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

// Walks every player of a board that may hold members of an earlier release, a few hundred at
// a time (each batch holds Redis a millisecond or so), while the server already answers: until
// then such rows are read with their scores asked for, at the old cost. A board once walked is
// marked and not walked again; a server of the earlier release still running beside this one
// may write a few more, which read the same way until their players save again.
void RedisBackend::upgradeMembers() {
    const std::string mark = options_.prefix + "members";
    const std::string board = options_.prefix + "board";
    BlockingConnection c(primary().first, 5000);
    redisReply* marked = c.run({"GET", mark});
    const bool walked =
        !marked || (marked->type == REDIS_REPLY_STRING && text(marked) == kScoredMembers);
    if (marked) freeReplyObject(marked);
    if (walked) return;  // or Redis cannot be asked now: tried again at the next start
    const std::string match = globPrefix(options_.prefix + "p:");
    std::string cursor = "0";
    long long moved = 0;
    do {
        if (stopping()) return;
        redisReply* page = c.run({"SCAN", cursor, "MATCH", match, "COUNT", "128"});
        if (!page || page->type != REDIS_REPLY_ARRAY || page->elements != 2) {
            if (page) freeReplyObject(page);
            return;  // tried again at the next start
        }
        cursor.assign(text(page->element[0]));
        const redisReply* keys = page->element[1];
        std::vector<std::string> args = {"EVAL", kUpgradeScript, std::to_string(keys->elements)};
        for (size_t i = 0; i < keys->elements; ++i) args.emplace_back(text(keys->element[i]));
        freeReplyObject(page);
        args.push_back(board);
        redisReply* r = c.run(args);
        const bool ok = r && r->type == REDIS_REPLY_INTEGER;
        if (ok) moved += r->integer;
        if (r) freeReplyObject(r);
        if (!ok) return;
    } while (cursor != "0");
    redisReply* r = c.run({"SET", mark, kScoredMembers});
    if (r) freeReplyObject(r);
    if (moved > 0)
        std::fprintf(stderr, "redis: %lld members of an earlier release now carry their score\n",
                     moved);
}

std::unique_ptr<LeaderboardStore> RedisBackend::attach(event_base* base) {
    return std::make_unique<RedisHandle>(*this, base);
}

StoreCounters RedisBackend::counters() const {
    std::lock_guard lock(mutex_);
    return {errors.load(), scriptReloads.load(), int64_t(generation_)};
}

std::pair<RedisAddress, uint64_t> RedisBackend::primary() const {
    std::lock_guard lock(mutex_);
    return {primary_, generation_};
}

void RedisBackend::recheckPrimary() {
    {
        std::lock_guard lock(mutex_);
        recheck_ = true;
    }
    wake_.notify_all();
}

bool RedisBackend::askSentinels() {
    for (const RedisAddress& s : sentinels_) {
        BlockingConnection c(s, 300);
        redisReply* r = c.run({"SENTINEL", "get-master-addr-by-name", options_.masterName});
        RedisAddress found;
        if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 2) {
            found.host.assign(r->element[0]->str, r->element[0]->len);
            found.port = number({r->element[1]->str, r->element[1]->len});
        }
        if (r) freeReplyObject(r);
        if (found.port <= 0) continue;
        std::lock_guard lock(mutex_);
        if (!(found == primary_)) {
            if (!primary_.host.empty())
                std::fprintf(stderr, "redis primary is now %s (was %s)\n", found.text().c_str(),
                             primary_.text().c_str());
            primary_ = found;
            ++generation_;
        }
        return true;
    }
    return false;
}

void RedisBackend::watchSentinels() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stopping_ || recheck_; });
        if (stopping_) return;
        recheck_ = false;
        lock.unlock();
        askSentinels();
        lock.lock();
    }
}

}  // namespace tumbrix::server
