#include "tokens.h"

#include <openssl/crypto.h>
#include <openssl/hmac.h>

#include <chrono>
#include <mutex>
#include <random>

namespace tessarin::fake_backend {

namespace {

    constexpr char const* kSecret = "fake-backend-signing-key";
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

    std::string base64url(std::string const& bytes)
    {
        std::string out;
        int value = 0, bits = -6;
        for (unsigned char c : bytes) {
            value = ((value << 8) + c) & 0xFFFFFF;
            bits += 8;
            while (bits >= 0) {
                out.push_back(kAlphabet[(value >> bits) & 0x3F]);
                bits -= 6;
            }
        }
        if (bits > -6)
            out.push_back(kAlphabet[((value << 8) >> (bits + 8)) & 0x3F]);
        return out;
    }

    std::optional<std::string> unbase64url(std::string_view text)
    {
        std::string out;
        int value = 0, bits = -8;
        for (char c : text) {
            auto at = kAlphabet.find(c);
            if (at == std::string_view::npos)
                return std::nullopt;
            value = ((value << 6) + int(at)) & 0xFFFFFF;
            bits += 6;
            if (bits >= 0) {
                out.push_back(char((value >> bits) & 0xFF));
                bits -= 8;
            }
        }
        return out;
    }

    std::string sign(std::string const& data)
    {
        unsigned char mac[32];
        unsigned int length = 0;
        HMAC(EVP_sha256(), kSecret, int(std::char_traits<char>::length(kSecret)),
            reinterpret_cast<unsigned char const*>(data.data()), data.size(), mac, &length);
        return base64url(std::string(reinterpret_cast<char*>(mac), length));
    }

} // namespace

long long nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string randomId()
{
    static std::mutex mutex;
    static std::mt19937_64 random { std::random_device {}() };
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::lock_guard lock(mutex);
    std::string id;
    for (int i = 0; i < 15; ++i)
        id.push_back(letters[random() % 36]);
    return id;
}

std::string makeToken(std::string const& user, std::string const& type, long long exp)
{
    std::string head = base64url(R"({"alg":"HS256","typ":"JWT"})");
    std::string body = base64url(Json { { "id", user }, { "type", type }, { "exp", exp } }.dump());
    return head + "." + body + "." + sign(head + "." + body);
}

std::optional<Json> claimsOf(std::string const& token, std::string const& type)
{
    auto first = token.find('.');
    auto second = token.find('.', first == std::string::npos ? first : first + 1);
    if (first == std::string::npos || second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return std::nullopt;
    std::string expected = sign(token.substr(0, second));
    std::string given = token.substr(second + 1);
    if (expected.size() != given.size() || CRYPTO_memcmp(expected.data(), given.data(), given.size()) != 0)
        return std::nullopt;
    auto payload = unbase64url(std::string_view(token).substr(first + 1, second - first - 1));
    if (!payload)
        return std::nullopt;
    Json claims = Json::parse(*payload, nullptr, false);
    if (!claims.is_object() || !claims["exp"].is_number_integer() || claims.value("type", "") != type
        || !claims["id"].is_string())
        return std::nullopt;
    if (claims["exp"].get<long long>() <= nowSeconds())
        return std::nullopt;
    return claims;
}

} // namespace tessarin::fake_backend
