/*
 * Keeps the board in Redis, with one Lua script doing both saves and reads; Redis runs a script as
 * a unit, so concurrent saves cannot interleave. Each call borrows an idle connection or opens
 * one, sends the script's hash with the arguments, and turns the reply into a Board. Equal scores
 * are ordered by a counter running down: the first new best gets 999999999999998 and the next
 * 999999999999997, so the earlier one comes first in the reversed list.
 */
#include "redis_store.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include <hiredis/hiredis.h>

namespace tumbrix::server {

namespace {

// ARGV: prefix, mode ("save" or "get"), uid, then for a save nick, score, level, secret hash.
// A member is a 15-digit inverted reach counter, the uid, the level and the nick, joined by
// newlines (which a nick cannot hold): among equal scores ZREVRANGE lists first whoever got
// there first, and a board is read from the sorted set alone.
const char* const kScript = R"lua(
local prefix, mode, uid = ARGV[1], ARGV[2], ARGV[3]
local boardKey = prefix .. 'board'
local playerKey = prefix .. 'p:' .. uid
if mode == 'save' then
  local old = redis.call('HMGET', playerKey, 'score', 'member', 'secret', 'reach')
  local secret = old[3]
  if secret and secret ~= '' then
    if ARGV[7] ~= secret then return {-1} end
  elseif ARGV[7] ~= '' then
    redis.call('HSET', playerKey, 'secret', ARGV[7])
  end
  local score = tonumber(ARGV[5])
  local oldScore = tonumber(old[1])
  local reach = old[4]
  if (not oldScore) or score > oldScore then
    reach = string.format('%015d', 999999999999999 - redis.call('INCR', prefix .. 'seq'))
  else
    score = oldScore
  end
  local member = reach .. '\n' .. uid .. '\n' .. ARGV[6] .. '\n' .. ARGV[4]
  if member ~= old[2] then
    if old[2] then redis.call('ZREM', boardKey, old[2]) end
    redis.call('ZADD', boardKey, score, member)
    redis.call('HSET', playerKey, 'score', score, 'member', member, 'reach', reach)
  end
end
local top = redis.call('ZREVRANGE', boardKey, 0, 9, 'WITHSCORES')
local member = redis.call('HGET', playerKey, 'member')
if member then
  local r = redis.call('ZREVRANK', boardKey, member)
  if r then
    local from = math.max(0, r - 5)
    return {r + 1, top, redis.call('ZREVRANGE', boardKey, from, r + 5, 'WITHSCORES'), from + 1}
  end
end
return {0, top, {}, 0}
)lua";

struct ReplyGuard {
    redisReply* r;
    ~ReplyGuard() {
        if (r) freeReplyObject(r);
    }
};

// Like atoi: the leading integer, 0 when there is none.
int number(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Member and score pairs from ZREVRANGE WITHSCORES; `firstRank` is the rank of the first.
std::vector<BoardEntry> entries(const redisReply* list, int firstRank) {
    std::vector<BoardEntry> out;
    if (!list || list->type != REDIS_REPLY_ARRAY) return out;
    out.reserve(list->elements / 2);
    for (size_t i = 0; i + 1 < list->elements; i += 2) {
        const std::string_view member(list->element[i]->str, list->element[i]->len);
        // For "999999999999998\n42\n7\nAnn" the newlines are at 15, 18 and 20, which cuts out uid
        // 42, level 7 and nick Ann. A missing newline passes npos on, so testing c alone covers
        // all three.
        const size_t a = member.find('\n');
        const size_t b = a == std::string_view::npos ? a : member.find('\n', a + 1);
        const size_t c = b == std::string_view::npos ? b : member.find('\n', b + 1);
        if (c == std::string_view::npos) continue;
        BoardEntry& e = out.emplace_back();
        // Counted from the pair's position, not from out.size(), so ranks after a skipped member
        // stay right.
        e.rank = firstRank + int(i / 2);
        e.uid = member.substr(a + 1, b - a - 1);
        e.savedLevel = number(member.substr(b + 1, c - b - 1));
        e.nick = member.substr(c + 1);
        e.score = number({list->element[i + 1]->str, list->element[i + 1]->len});
    }
    return out;
}

}  // namespace

struct RedisStore::Connection {
    redisContext* ctx = nullptr;
    ~Connection() {
        if (ctx) redisFree(ctx);
    }
};

// Throws when Redis cannot be reached or does not take the script. %s sends the whole script as
// one argument, spaces and newlines included, and the reply is the hash run() calls it by.
RedisStore::RedisStore(std::string host, int port, std::string prefix)
    : host_(std::move(host)), port_(port), prefix_(std::move(prefix)) {
    auto c = connect();
    auto* reply = static_cast<redisReply*>(redisCommand(c->ctx, "SCRIPT LOAD %s", kScript));
    ReplyGuard guard{reply};
    if (!reply || reply->type != REDIS_REPLY_STRING)
        throw std::runtime_error("redis: cannot load the leaderboard script");
    scriptSha_.assign(reply->str, reply->len);
    release(std::move(c));
}

RedisStore::~RedisStore() = default;

std::unique_ptr<RedisStore::Connection> RedisStore::connect() {
    auto c = std::make_unique<Connection>();
    timeval timeout{5, 0};
    c->ctx = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    // A failed connect can still return a context holding the error; its text is copied before the
    // throw, and c's destructor frees the context.
    if (!c->ctx || c->ctx->err) {
        std::string why = c->ctx ? c->ctx->errstr : "out of memory";
        throw std::runtime_error("redis " + host_ + ":" + std::to_string(port_) + ": " + why);
    }
    redisSetTimeout(c->ctx, timeout);
    return c;
}

// The connection is the caller's alone until release(). Connecting happens outside the lock, since
// it may take seconds and would hold up the other threads.
std::unique_ptr<RedisStore::Connection> RedisStore::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    return connect();
}

// Only for connections whose last command got a reply. The pool is not trimmed here.
void RedisStore::release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(c));
}

// Returns a non-null reply that the caller must free, or throws. Arguments go with their lengths
// and are not copied first, so the views must stay valid through the call. A save fills 4 + 6 = 10
// of the 12 places.
void* RedisStore::run(std::initializer_list<std::string_view> args) {
    // EVALSHA, the script, no keys, the prefix, then the script's own arguments.
    constexpr size_t kMaxArgs = 12;
    const char* ptrs[kMaxArgs];
    size_t lens[kMaxArgs];
    size_t n = 0;
    auto push = [&](std::string_view a) {
        if (n == kMaxArgs) throw std::logic_error("redis: too many script arguments");
        ptrs[n] = a.data();
        lens[n++] = a.size();
    };
    push("EVALSHA");
    push(scriptSha_);
    push("0");
    push(prefix_);
    for (std::string_view a : args) push(a);
    auto c = acquire();
    void* reply = redisCommandArgv(c->ctx, int(n), ptrs, lens);
    if (!reply) {
        // A broken connection is dropped, not put back.
        throw std::runtime_error(std::string("redis: ") + c->ctx->errstr);
    }
    // An error reply leaves the connection usable, so it goes back to the pool before the reply is
    // examined.
    release(std::move(c));
    auto* r = static_cast<redisReply*>(reply);
    if (r->type == REDIS_REPLY_ERROR) {
        std::string why(r->str, r->len);
        freeReplyObject(r);
        throw std::runtime_error("redis: " + why);
    }
    return reply;
}

namespace {

bool readBoard(const redisReply* r, Board& out) {
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 1)
        throw std::runtime_error("redis: bad reply");
    // A refused save answers with the single element -1, so this comes before the check for four.
    if (r->element[0]->integer < 0) return false;
    if (r->elements < 4) throw std::runtime_error("redis: bad reply");
    out.rank = int(r->element[0]->integer);
    out.top10 = entries(r->element[1], 1);
    // The fourth element is the rank of the list's first row. At rank 8 the script lists from
    // offset 2 and sends 3; at rank 3 it lists from offset 0 and sends 1.
    out.rest = entries(r->element[2], int(r->element[3]->integer));
    return true;
}

}  // namespace

SaveStatus RedisStore::save(const SaveRequest& request, Board& out) {
    const std::string score = std::to_string(request.score);
    const std::string level = std::to_string(request.savedLevel);
    auto* r = static_cast<redisReply*>(
        run({"save", request.uid, request.nick, score, level, request.secretHash}));
    ReplyGuard guard{r};
    return readBoard(r, out) ? SaveStatus::Saved : SaveStatus::Refused;
}

Board RedisStore::board(const std::string& uid) {
    auto* r = static_cast<redisReply*>(run({"get", uid}));
    ReplyGuard guard{r};
    Board b;
    // The script never refuses a read, so the result is ignored; an unknown uid gives rank 0 and
    // an empty rest, with the top ten still filled.
    readBoard(r, b);
    return b;
}

int64_t RedisStore::size() {
    auto c = acquire();
    // The prefix and "board" form one argument, the same sorted set the script writes, with one
    // member for each player.
    auto* r = static_cast<redisReply*>(redisCommand(c->ctx, "ZCARD %sboard", prefix_.c_str()));
    if (!r) throw std::runtime_error(std::string("redis: ") + c->ctx->errstr);
    release(std::move(c));
    ReplyGuard guard{r};
    return r->type == REDIS_REPLY_INTEGER ? r->integer : 0;
}

}  // namespace tumbrix::server
