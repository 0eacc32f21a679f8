/*
 * Answers a WebKit scheme request with work done on another thread. The work leaves its answer in
 * a job owned by a GTask, whose callback then passes it to WebKit in the main context the call
 * came from. The request is thus used only there, while `work` must be fit to run on a worker
 * thread.
 */
#include "platform/linux/scheme_response.h"

namespace noorvia::host {
namespace {

void finish(WebKitURISchemeRequest* request, const SchemeAnswer& answer) {
  // The response takes its own reference to the stream, so the answer can be freed with the job.
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(answer.body.get(), answer.length);
  webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, answer.contentType.c_str());
  // The MIME type alone does not produce a Content-Type header visible to fetch().
  SoupMessageHeaders* soupHeaders = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers)
    soup_message_headers_append(soupHeaders, name.c_str(), value.c_str());
  // The response takes over the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response, soupHeaders);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

struct WorkerJob {
  std::function<SchemeAnswer()> work;
  SchemeAnswer answer;
};

} // namespace

void answerFromWorker(WebKitURISchemeRequest* request, std::function<SchemeAnswer()> work) {
  // The task holds the request until the answer is back on this thread.
  GTask* task = g_task_new(
      request, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        auto* job = static_cast<WorkerJob*>(g_task_get_task_data(G_TASK(result)));
        finish(WEBKIT_URI_SCHEME_REQUEST(source), job->answer);
      },
      nullptr);
  auto job = std::make_unique<WorkerJob>();
  job->work = std::move(work);
  g_task_set_task_data(task, job.release(), [](gpointer data) {
    std::unique_ptr<WorkerJob>(static_cast<WorkerJob*>(data));
  });
  g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<WorkerJob*>(data);
    // Written before the task returns and read only in its callback, so no lock is needed.
    job->answer = job->work();
    g_task_return_boolean(task, TRUE);
  });
  // The running task holds its own reference until the callback is done.
  g_object_unref(task);
}

} // namespace noorvia::host
