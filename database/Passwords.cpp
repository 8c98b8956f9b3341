/*
 * Hashes and checks passwords in libsodium's argon2id string format, which carries its own salt
 * and cost settings, so verify needs only the stored string. Both functions first initialise
 * libsodium once through a static flag, and if that fails, every call throws.
 */
#include "database/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void ensureInit()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString Passwords::hash(const QString& password)
{
    ensureInit();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_STRBYTES bounds the NUL-terminated hash string, which is ASCII; this is why
    // fromLatin1 suffices below.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool Passwords::verify(const QString& stored, const QString& typed)
{
    ensureInit();
    // An empty stored value means no password has been set; it never matches, even an empty typed
    // password.
    if (stored.isEmpty()) return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray t = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), t.constData(), static_cast<unsigned long long>(t.size())) == 0;
}
