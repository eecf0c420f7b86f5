#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Folder permissions bind the superuser only without the capabilities that override them, and
// CI runs as root: while an object of this lives, the thread works without them. It needs no
// privilege, as the thread only lowers its effective set and raises it again afterwards.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        m_ok = syscall(SYS_capget, &m_header, m_saved) == 0;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER);
        m_ok = m_ok && syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &m_header, m_saved); }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

    bool ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};
