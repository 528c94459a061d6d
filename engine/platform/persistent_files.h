#pragma once
// Files that must outlive the process. On the desktop a written file is on disk already. In
// the browser the file system is in memory: the page mounts the save folder on IndexedDB and
// loads it before the game starts, and FlushPersistentFiles writes it back. Storage that
// refuses the write (quota, private browsing) is reported by the page once; the game goes on.
namespace cb {

void FlushPersistentFiles();

}  // namespace cb
