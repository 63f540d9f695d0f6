#include "redis_store.h"

#include <stdexcept>

#include <hiredis/hiredis.h>

namespace tumbrix::server {

namespace {

// ARGV: prefix, mode ("save" or "get"), uid, then for a save nick, score, level, secret hash.
// Members are a 15-digit inverted reach counter followed by the uid, so that among equal
// scores ZREVRANGE lists the player who got there first first.
const char* const kScript = R"lua(
local prefix, mode, uid = ARGV[1], ARGV[2], ARGV[3]
local boardKey = prefix .. 'board'
local playerKey = prefix .. 'p:' .. uid
if mode == 'save' then
  local old = redis.call('HMGET', playerKey, 'score', 'member', 'secret')
  local secret = old[3]
  if secret and secret ~= '' then
    if ARGV[7] ~= secret then return {-1} end
  elseif ARGV[7] ~= '' then
    redis.call('HSET', playerKey, 'secret', ARGV[7])
  end
  local score = tonumber(ARGV[5])
  local oldScore = tonumber(old[1])
  if (not oldScore) or score > oldScore then
    local seq = redis.call('INCR', prefix .. 'seq')
    if old[2] then redis.call('ZREM', boardKey, old[2]) end
    local member = string.format('%015d', 999999999999999 - seq) .. uid
    redis.call('ZADD', boardKey, score, member)
    redis.call('HSET', playerKey, 'score', ARGV[5], 'member', member)
  end
  redis.call('HSET', playerKey, 'nick', ARGV[4], 'level', ARGV[6])
end
local function entry(member, rank)
  local id = string.sub(member, 16)
  local h = redis.call('HMGET', prefix .. 'p:' .. id, 'nick', 'score', 'level')
  return {rank, id, h[1] or '', tonumber(h[2]) or 0, tonumber(h[3]) or 0}
end
local top = {}
for i, m in ipairs(redis.call('ZREVRANGE', boardKey, 0, 9)) do top[i] = entry(m, i) end
local rest = {}
local rank = 0
local member = redis.call('HGET', playerKey, 'member')
if member then
  local r = redis.call('ZREVRANK', boardKey, member)
  if r then
    rank = r + 1
    local from = math.max(0, r - 5)
    for i, m in ipairs(redis.call('ZREVRANGE', boardKey, from, r + 5)) do
      rest[i] = entry(m, from + i)
    end
  end
end
return {rank, top, rest}
)lua";

struct ReplyGuard {
    redisReply* r;
    ~ReplyGuard() {
        if (r) freeReplyObject(r);
    }
};

std::vector<BoardEntry> entries(const redisReply* list) {
    std::vector<BoardEntry> out;
    if (!list || list->type != REDIS_REPLY_ARRAY) return out;
    for (size_t i = 0; i < list->elements; ++i) {
        const redisReply* e = list->element[i];
        if (e->type != REDIS_REPLY_ARRAY || e->elements < 5) continue;
        BoardEntry b;
        b.rank = int(e->element[0]->integer);
        b.uid.assign(e->element[1]->str, e->element[1]->len);
        b.nick.assign(e->element[2]->str, e->element[2]->len);
        b.score = int(e->element[3]->integer);
        b.savedLevel = int(e->element[4]->integer);
        out.push_back(std::move(b));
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
    if (!c->ctx || c->ctx->err) {
        std::string why = c->ctx ? c->ctx->errstr : "out of memory";
        throw std::runtime_error("redis " + host_ + ":" + std::to_string(port_) + ": " + why);
    }
    redisSetTimeout(c->ctx, timeout);
    return c;
}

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

void RedisStore::release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(c));
}

void* RedisStore::run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"EVALSHA", scriptSha_, "0", prefix_};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<const char*> ptrs;
    std::vector<size_t> lens;
    for (const auto& a : argv) {
        ptrs.push_back(a.data());
        lens.push_back(a.size());
    }
    auto c = acquire();
    void* reply = redisCommandArgv(c->ctx, int(argv.size()), ptrs.data(), lens.data());
    if (!reply) {
        // A broken connection is dropped, not put back.
        throw std::runtime_error(std::string("redis: ") + c->ctx->errstr);
    }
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
    if (r->element[0]->integer < 0) return false;
    if (r->elements < 3) throw std::runtime_error("redis: bad reply");
    out.rank = int(r->element[0]->integer);
    out.top10 = entries(r->element[1]);
    out.rest = entries(r->element[2]);
    return true;
}

}  // namespace

SaveStatus RedisStore::save(const SaveRequest& request, Board& out) {
    auto* r = static_cast<redisReply*>(
        run({"save", request.uid, request.nick, std::to_string(request.score),
             std::to_string(request.savedLevel), request.secretHash}));
    ReplyGuard guard{r};
    return readBoard(r, out) ? SaveStatus::Saved : SaveStatus::Refused;
}

Board RedisStore::board(const std::string& uid) {
    auto* r = static_cast<redisReply*>(run({"get", uid}));
    ReplyGuard guard{r};
    Board b;
    readBoard(r, b);
    return b;
}

int64_t RedisStore::size() {
    auto c = acquire();
    auto* r = static_cast<redisReply*>(redisCommand(c->ctx, "ZCARD %sboard", prefix_.c_str()));
    if (!r) throw std::runtime_error(std::string("redis: ") + c->ctx->errstr);
    release(std::move(c));
    ReplyGuard guard{r};
    return r->type == REDIS_REPLY_INTEGER ? r->integer : 0;
}

}  // namespace tumbrix::server
